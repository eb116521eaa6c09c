#include "library/LibraryConnection.h"

#include <algorithm>
#include <cstdio>

#include "library/PostgresConnection.h"
#include "library/SqliteConnection.h"

namespace varelo {

long long SqlInt(const SqlValue& value) {
    if (auto* whole = std::get_if<long long>(&value)) return *whole;
    if (auto* real = std::get_if<double>(&value)) return static_cast<long long>(*real);
    if (auto* text = std::get_if<std::string>(&value)) return std::atoll(text->c_str());
    return 0;
}

double SqlReal(const SqlValue& value) {
    if (auto* real = std::get_if<double>(&value)) return *real;
    if (auto* whole = std::get_if<long long>(&value)) return double(*whole);
    if (auto* text = std::get_if<std::string>(&value)) return std::strtod(text->c_str(), nullptr);
    return 0;
}

std::string SqlText(const SqlValue& value) {
    if (auto* text = std::get_if<std::string>(&value)) return *text;
    if (auto* whole = std::get_if<long long>(&value)) return std::to_string(*whole);
    if (auto* real = std::get_if<double>(&value)) {
        char out[32];
        std::snprintf(out, sizeof out, "%.17g", *real);
        return out;
    }
    return {};
}

bool SqlIsNull(const SqlValue& value) {
    return std::holds_alternative<std::monostate>(value);
}

bool IsPostgresAddress(std::string_view address) {
    return address.starts_with("postgresql://") || address.starts_with("postgres://");
}

bool IsThrowawayAddress(std::string_view address) {
    return address.empty() || address == ":memory:" ||
           (address.starts_with("file:") && address.find("memory") != std::string_view::npos);
}

std::string ShownAddress(const std::string& address) {
    if (!IsPostgresAddress(address)) return address;
    std::string shown = address;
    // postgresql://user:PASSWORD@host/...
    const size_t authority = shown.find("://") + 3;
    const size_t authorityEnd = std::min(shown.find_first_of("/?#", authority), shown.size());
    const size_t at = shown.rfind('@', authorityEnd);
    const size_t colon = shown.find(':', authority);
    if (at != std::string::npos && at >= authority && colon < at)
        shown.replace(colon + 1, at - colon - 1, "***");
    // ...?password=PASSWORD&...
    for (size_t key = shown.find("password=", authorityEnd); key != std::string::npos;
         key = shown.find("password=", key + 1)) {
        const size_t value = key + std::string_view("password=").size();
        const size_t end = std::min(shown.find('&', value), shown.size());
        shown.replace(value, end - value, "***");
    }
    return shown;
}

std::unique_ptr<LibraryConnection> OpenLibraryConnection(const std::string& address,
                                                         std::string& error, StoreOpening opening) {
    if (IsThrowawayAddress(address)) {
        error = "\"" + address + "\" names no store that is kept";
        return nullptr;
    }
    if (IsPostgresAddress(address)) {
        auto connection = std::make_unique<PostgresConnection>();
        if (connection->Open(address)) return connection;
        error = connection->ErrorText();
        return nullptr;
    }
    auto connection = std::make_unique<SqliteConnection>();
    if (connection->Open(address, opening == StoreOpening::kCreate)) return connection;
    error = connection->ErrorText();
    return nullptr;
}

}  // namespace varelo

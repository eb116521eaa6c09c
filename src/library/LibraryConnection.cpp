#include "library/LibraryConnection.h"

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

std::unique_ptr<LibraryConnection> OpenLibraryConnection(const std::string& address,
                                                         std::string& error) {
    if (IsPostgresAddress(address)) {
        auto connection = std::make_unique<PostgresConnection>();
        if (connection->Open(address)) return connection;
        error = connection->ErrorText();
        return nullptr;
    }
    auto connection = std::make_unique<SqliteConnection>();
    if (connection->Open(address)) return connection;
    error = connection->ErrorText();
    return nullptr;
}

}  // namespace varelo

#include "platform/PdfInfo.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace varelo {

namespace {

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The unsigned number after `name` in `text` (from `from`); none when absent.
std::optional<long long> NumberAfter(std::string_view text, std::string_view name) {
    const size_t at = text.find(name);
    if (at == std::string_view::npos) return std::nullopt;
    size_t i = at + name.size();
    while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value > 1'000'000'000'000LL) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// A PDF literal string: parentheses, backslash and bytes outside printable ASCII escaped.
std::string LiteralString(std::string_view value) {
    std::string out = "(";
    for (unsigned char c : value) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + ")";
}

// Reads the literal string that starts at `text[at]` == '('; none when it does not end.
std::optional<std::string> ParseLiteralString(std::string_view text, size_t at) {
    std::string out;
    int depth = 0;
    for (size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            if (next >= '0' && next <= '7') {
                int code = 0;
                for (int n = 0; n < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7';
                     ++n, ++i)
                    code = code * 8 + (text[i] - '0');
                --i;
                out += char(code & 0xff);
            } else {
                static constexpr std::string_view kFrom = "nrtbf", kTo = "\n\r\t\b\f";
                const size_t k = kFrom.find(next);
                out += k == std::string_view::npos ? next : kTo[k];
            }
            continue;
        }
        if (c == '(' && depth++ == 0) continue;
        if (c == ')' && --depth == 0) return out;
        out += c;
    }
    return std::nullopt;
}

}  // namespace

bool AddPdfInfoEntry(const std::string& path, std::string_view key, std::string_view value) {
    const std::optional<std::string> bytes = ReadFile(path);
    if (!bytes || !bytes->starts_with("%PDF-")) return false;
    const std::string_view pdf = *bytes;
    const size_t trailerAt = pdf.rfind("trailer");
    const size_t startxrefAt = pdf.rfind("startxref");
    if (trailerAt == std::string_view::npos || startxrefAt == std::string_view::npos ||
        startxrefAt < trailerAt)
        return false;
    const std::string_view trailer = pdf.substr(trailerAt, startxrefAt - trailerAt);
    const auto size = NumberAfter(trailer, "/Size");
    const auto info = NumberAfter(trailer, "/Info");
    const auto root = NumberAfter(trailer, "/Root");
    const auto previous = NumberAfter(pdf.substr(startxrefAt), "startxref");
    if (!size || !info || !root || !previous || *info <= 0 || *info >= *size) return false;

    // The newest version of the information object, its dictionary without the closing ">>".
    const std::string header = "\n" + std::to_string(*info) + " 0 obj";
    const size_t objectAt = pdf.rfind(header);
    if (objectAt == std::string_view::npos) return false;
    const size_t endAt = pdf.find("endobj", objectAt);
    if (endAt == std::string_view::npos) return false;
    const size_t closeAt = pdf.rfind(">>", endAt);
    const size_t openAt = pdf.find("<<", objectAt);
    if (closeAt == std::string_view::npos || openAt == std::string_view::npos || openAt > closeAt)
        return false;

    std::string update = "\n";
    const size_t offset = pdf.size() + update.size();
    update += std::to_string(*info) + " 0 obj\n";
    update += pdf.substr(openAt, closeAt - openAt);
    update += "/" + std::string(key) + " " + LiteralString(value) + "\n>>\nendobj\n";
    const size_t xref = pdf.size() + update.size();
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    update += "xref\n0 1\n0000000000 65535 f \n" + std::to_string(*info) + " 1\n" + entry;
    update += "trailer\n<<\n/Size " + std::to_string(*size) + "\n/Info " + std::to_string(*info) +
              " 0 R\n/Root " + std::to_string(*root) + " 0 R\n/Prev " + std::to_string(*previous) +
              "\n>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";

    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(update.data(), std::streamsize(update.size()));
    out.close();
    return !out.fail();
}

std::optional<std::string> ReadPdfInfoEntry(const std::string& path, std::string_view key) {
    const std::optional<std::string> bytes = ReadFile(path);
    if (!bytes || !bytes->starts_with("%PDF-")) return std::nullopt;
    const std::string name = "/" + std::string(key) + " (";
    const size_t at = bytes->rfind(name);
    if (at == std::string::npos) return std::nullopt;
    return ParseLiteralString(*bytes, at + name.size() - 1);
}

}  // namespace varelo

/*
 * Case-insensitive matching for UTF-8 text. FoldCase decodes each well-formed character, lowers it
 * with towlower_l in a C.UTF-8 locale made once, and re-encodes it; bytes that begin no
 * well-formed character are copied unchanged. ContainsFolded folds both texts and searches one in
 * the other.
 */
#include "platform/CaseFolding.h"

#include <locale.h>
#include <wctype.h>

namespace varelo {

namespace {

// The C library's UTF-8 locale knows every script's case pairs; "C" knows only ASCII's.
locale_t Utf8Locale() {
    // newlocale gives locale_t(0) when C.UTF-8 is missing; FoldCase then falls back to towlower in
    // the current locale.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    return locale;
}

// One character from text at at: its code point and length; length 0 for a byte that begins
// no well-formed character.
struct Decoded {
    char32_t code = 0;
    size_t length = 0;
};

Decoded Decode(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    if (first < 0x80) return {first, 1};
    // Lead bytes 0x80 to 0xc1 are continuation bytes or start overlong two-byte forms, so they
    // give length 0.
    const size_t length = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc2 ? 2 : 0;
    if (length == 0 || at + length > text.size() || first > 0xf4) return {};
    // The mask keeps the lead byte's payload bits: 0x1f for two bytes, 0x0f for three, 0x07 for
    // four; 0xc3 0xa9 gives 3 << 6 | 0x29 = U+00E9.
    char32_t code = first & (0x7f >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return {};
        code = (code << 6) | (byte(at + i) & 0x3f);
    }
    return {code, length};
}

void Encode(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xc0 | (code >> 6));
        out += char(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        out += char(0xe0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3f));
        out += char(0x80 | (code & 0x3f));
    } else {
        out += char(0xf0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3f));
        out += char(0x80 | ((code >> 6) & 0x3f));
        out += char(0x80 | (code & 0x3f));
    }
}

}  // namespace

std::string FoldCase(std::string_view text) {
    const locale_t locale = Utf8Locale();
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const Decoded d = Decode(text, at);
        if (d.length == 0) {
            // A malformed byte is copied as it is and the scan moves on by one byte.
            out += text[at++];
            continue;
        }
        const char32_t lower = locale ? char32_t(towlower_l(wint_t(d.code), locale))
                                      : char32_t(towlower(wint_t(d.code)));
        Encode(lower, out);
        at += d.length;
    }
    return out;
}

bool ContainsFolded(std::string_view text, std::string_view part) {
    // An empty part is found at 0, so it matches every text.
    return FoldCase(text).find(FoldCase(part)) != std::string::npos;
}

}  // namespace varelo

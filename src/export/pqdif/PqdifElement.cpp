/*
 * Implements the Element tree: decoding typed values from the little-endian bytes an element
 * holds, and building scalar and vector elements from C++ values. Each reader checks the element
 * kind, physical type and byte count, and returns an empty optional or empty value on a mismatch
 * rather than failing. Number and Numbers share NumberAt for decoding. Timestamps convert between
 * day-plus-seconds and Unix seconds through kDay1970. Builders copy native bytes unchanged, which
 * the static_assert in Load makes correct by refusing to build on big-endian targets.
 */
#include "export/pqdif/PqdifElement.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace varelo::pqdif {

namespace {

constexpr double kSecondsPerDay = 86400;

// memcpy avoids unaligned reads through a cast pointer; p must hold sizeof(T) readable bytes.
template <typename T>
T Load(const uint8_t* p) {
    static_assert(std::endian::native == std::endian::little, "the format is little-endian");
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void Append(std::vector<uint8_t>& out, T v) {
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

// Booleans and timestamps count as numeric. Character, complex, GUID and unknown types do not.
bool IsNumeric(uint8_t physical) {
    return physical != kChar1 && physical != kChar2 && physical != kComplex8 &&
           physical != kComplex16 && physical != kGuid && PhysicalSize(physical) != 0;
}

// One value of a numeric physical type; none for others.
std::optional<double> NumberAt(uint8_t physical, const uint8_t* p) {
    // Booleans are read as signed integers of their width. A timestamp becomes Unix seconds: day
    // kDay1970 + 1 with 60 seconds gives 86460.
    switch (physical) {
        case kBoolean1:
        case kInteger1: return double(Load<int8_t>(p));
        case kBoolean2:
        case kInteger2: return double(Load<int16_t>(p));
        case kBoolean4:
        case kInteger4: return double(Load<int32_t>(p));
        case kUnsInteger1: return double(Load<uint8_t>(p));
        case kUnsInteger2: return double(Load<uint16_t>(p));
        case kUnsInteger4: return double(Load<uint32_t>(p));
        case kReal4: return double(Load<float>(p));
        case kReal8: return Load<double>(p);
        case kTimestamp: return UnixSecondsOf({Load<uint32_t>(p), Load<double>(p + 4)});
        default: return std::nullopt;
    }
}

// Scalars keep count 0; the bytes are taken as given.
Element Scalar(const Guid& tag, uint8_t physical, std::vector<uint8_t> data) {
    Element e;
    e.tag = tag;
    e.type = kScalar;
    e.physical = physical;
    e.data = std::move(data);
    return e;
}

// count holds values, not bytes. The copy is skipped for an empty span, whose data() may be null.
template <typename T>
Element Vector(const Guid& tag, uint8_t physical, std::span<const T> values) {
    Element e;
    e.tag = tag;
    e.type = kVector;
    e.physical = physical;
    e.count = uint32_t(values.size());
    e.data.resize(values.size_bytes());
    if (!values.empty()) std::memcpy(e.data.data(), values.data(), values.size_bytes());
    return e;
}

}  // namespace

// floor keeps negative times right: -1 gives day kDay1970 - 1 and 86399 seconds, and 90061.5 gives
// day kDay1970 + 1 and 3661.5 seconds.
Timestamp TimestampOf(double unixSeconds) {
    const double days = std::floor(unixSeconds / kSecondsPerDay);
    return {uint32_t(int64_t(days) + kDay1970), unixSeconds - days * kSecondsPerDay};
}

double UnixSecondsOf(const Timestamp& t) {
    return (double(t.day) - kDay1970) * kSecondsPerDay + t.seconds;
}

// Callers take 0 to mean they cannot read the value.
size_t PhysicalSize(uint8_t physical) {
    switch (physical) {
        case kBoolean1:
        case kChar1:
        case kInteger1:
        case kUnsInteger1: return 1;
        case kBoolean2:
        case kChar2:
        case kInteger2:
        case kUnsInteger2: return 2;
        case kBoolean4:
        case kInteger4:
        case kUnsInteger4:
        case kReal4: return 4;
        case kReal8:
        case kComplex8: return 8;
        case kTimestamp: return 12;
        case kComplex16:
        case kGuid: return 16;
        default: return 0;
    }
}

// A linear scan returning the first match only. Scalars and vectors have no items, so the result
// is null for them.
const Element* Element::Find(const Guid& t) const {
    for (const Element& e : items)
        if (e.tag == t) return &e;
    return nullptr;
}

std::vector<const Element*> Element::FindAll(const Guid& t) const {
    std::vector<const Element*> found;
    for (const Element& e : items)
        if (e.tag == t) found.push_back(&e);
    return found;
}

// For a vector this reads its first value. Character and GUID types pass the size check but
// NumberAt gives none for them.
std::optional<double> Element::Number() const {
    const size_t size = PhysicalSize(physical);
    if (type == kCollection || size == 0 || data.size() < size) return std::nullopt;
    return NumberAt(physical, data.data());
}

// Accepts only whole numbers within 0..4294967295: 3.0 gives 3, while 3.5 and -1 give none.
std::optional<uint32_t> Element::Unsigned() const {
    const auto n = Number();
    if (!n || *n < 0 || *n > 4294967295.0 || *n != std::floor(*n)) return std::nullopt;
    return uint32_t(*n);
}

std::optional<Guid> Element::GuidValue() const {
    // Only a scalar of exactly 16 bytes is accepted.
    if (type != kScalar || physical != kGuid || data.size() != 16) return std::nullopt;
    Guid g;
    std::memcpy(g.bytes.data(), data.data(), 16);
    return g;
}

std::optional<Timestamp> Element::Time() const {
    if (type != kScalar || physical != kTimestamp || data.size() != 12) return std::nullopt;
    return Timestamp{Load<uint32_t>(data.data()), Load<double>(data.data() + 4)};
}

// The text stops at the first zero byte; without one the whole vector is taken.
std::string Element::Text() const {
    if (type != kVector || physical != kChar1) return {};
    std::string text(data.begin(), data.end());
    if (const size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    return text;
}

// The value count comes from the byte length, with any trailing partial value dropped; the count
// field is not consulted. The size is used only after IsNumeric has ruled out size 0, and that
// check also makes the dereference below hold.
std::vector<double> Element::Numbers() const {
    const size_t size = PhysicalSize(physical);
    std::vector<double> values;
    if (type == kCollection || !IsNumeric(physical)) return values;
    const size_t n = data.size() / size;
    values.reserve(n);
    for (size_t i = 0; i < n; ++i)
        values.push_back(*NumberAt(physical, data.data() + i * size));
    return values;
}

// A default Element is already a collection, so only the tag and items need setting.
Element Collection(const Guid& tag, std::vector<Element> items) {
    Element e;
    e.tag = tag;
    e.items = std::move(items);
    return e;
}

Element ScalarUnsigned(const Guid& tag, uint32_t value) {
    std::vector<uint8_t> d;
    Append(d, value);
    return Scalar(tag, kUnsInteger4, std::move(d));
}

Element ScalarInteger2(const Guid& tag, int16_t value) {
    std::vector<uint8_t> d;
    Append(d, value);
    return Scalar(tag, kInteger2, std::move(d));
}

Element ScalarReal4(const Guid& tag, float value) {
    std::vector<uint8_t> d;
    Append(d, value);
    return Scalar(tag, kReal4, std::move(d));
}

Element ScalarReal8(const Guid& tag, double value) {
    std::vector<uint8_t> d;
    Append(d, value);
    return Scalar(tag, kReal8, std::move(d));
}

// Written as a four-byte integer, 1 or 0.
Element ScalarBool(const Guid& tag, bool value) {
    std::vector<uint8_t> d;
    Append(d, int32_t(value ? 1 : 0));
    return Scalar(tag, kBoolean4, std::move(d));
}

Element ScalarGuid(const Guid& tag, const Guid& value) {
    return Scalar(tag, kGuid, {value.bytes.begin(), value.bytes.end()});
}

// The day comes before the seconds, 12 bytes in all, the layout Time reads back.
Element ScalarTime(const Guid& tag, const Timestamp& value) {
    std::vector<uint8_t> d;
    Append(d, value.day);
    Append(d, value.seconds);
    return Scalar(tag, kTimestamp, std::move(d));
}

// The appended zero is counted in the vector's count, and Text strips it again.
Element TextVector(const Guid& tag, std::string_view text) {
    std::string closed(text);
    closed.push_back('\0');
    return Vector<char>(tag, kChar1, closed);
}

Element UnsignedVector(const Guid& tag, std::span<const uint32_t> values) {
    return Vector(tag, kUnsInteger4, values);
}

Element Real4Vector(const Guid& tag, std::span<const float> values) {
    return Vector(tag, kReal4, values);
}

Element Real8Vector(const Guid& tag, std::span<const double> values) {
    return Vector(tag, kReal8, values);
}

}  // namespace varelo::pqdif

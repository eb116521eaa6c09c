#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/pqdif/PqdifIds.h"

namespace varelo::pqdif {

// A point in time as the format keeps it: whole days and the seconds since that day's midnight.
struct Timestamp {
    uint32_t day = 0;
    double seconds = 0;
};

// The day number of 1970-01-01; the format counts days as the standard's headers do.
inline constexpr uint32_t kDay1970 = 25569;

// Seconds since 1970-01-01 00:00 and back; fractions of a second are kept.
Timestamp TimestampOf(double unixSeconds);
double UnixSecondsOf(const Timestamp& t);

// One element of a record body: a collection of elements, a scalar or a vector of values of
// one physical type. Values are held as the little-endian bytes the file holds.
struct Element {
    Guid tag;
    ElementType type = kCollection;
    uint8_t physical = 0;
    uint32_t count = 0;          // values of a vector
    std::vector<uint8_t> data;   // the scalar's or the vector's values
    std::vector<Element> items;  // a collection's elements

    // The first element of the collection with this tag; none when absent.
    const Element* Find(const Guid& t) const;
    std::vector<const Element*> FindAll(const Guid& t) const;

    // A scalar (or the first value of a vector) as a number; none when it is no number.
    std::optional<double> Number() const;
    std::optional<uint32_t> Unsigned() const;
    std::optional<Guid> GuidValue() const;
    std::optional<Timestamp> Time() const;
    // A CHAR1 vector without its closing zero.
    std::string Text() const;
    // Every value of a numeric vector, or the scalar, as numbers; empty when not numeric.
    std::vector<double> Numbers() const;
};

// Bytes of one value of a physical type; 0 for a type this format does not know.
size_t PhysicalSize(uint8_t physical);

Element Collection(const Guid& tag, std::vector<Element> items = {});
Element ScalarUnsigned(const Guid& tag, uint32_t value);
Element ScalarInteger2(const Guid& tag, int16_t value);
Element ScalarReal4(const Guid& tag, float value);
Element ScalarReal8(const Guid& tag, double value);
Element ScalarBool(const Guid& tag, bool value);
Element ScalarGuid(const Guid& tag, const Guid& value);
Element ScalarTime(const Guid& tag, const Timestamp& value);
Element TextVector(const Guid& tag, std::string_view text);
Element UnsignedVector(const Guid& tag, std::span<const uint32_t> values);
Element Real4Vector(const Guid& tag, std::span<const float> values);
Element Real8Vector(const Guid& tag, std::span<const double> values);

}  // namespace varelo::pqdif

// The readers of numbers and dates on arbitrary text: Currency::fromDecimal,
// DateTime::fromStorage and the Jet conversions of a text Value (CCur, CDate, CLng,
// CDbl, CBool). Besides never crashing, what they accept must survive a round trip
// through the layer's own text forms, and what they refuse must be Error 6 or 13.
#include "fuzz_check.h"

#include "jet/error.h"
#include "jet/value.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool isConversionError(int number) {
    return number == jet::kErrOverflow || number == jet::kErrTypeMismatch;
}

// Runs one conversion; a refusal must carry a conversion error number.
template <typename F> void convert(const char* what, F f) {
    try {
        f();
    } catch (const jet::Error& e) {
        FUZZ_CHECK(isConversionError(e.number()), "%s: error %d: %s", what, e.number(), e.what());
    }
}

void checkCurrency(jet::Currency c) {
    const std::string text = c.toString();
    auto back = jet::Currency::fromDecimal(text);
    FUZZ_CHECK(back && *back == c, "currency %s does not read back", text.c_str());
    jet::Value::currency(c).toText();
}

void checkDate(jet::DateTime d) {
    FUZZ_CHECK(d.seconds >= 0 && d.seconds < 86400, "seconds %d out of the day", int(d.seconds));
    const std::string stored = d.toStorage();
    auto back = jet::DateTime::fromStorage(stored);
    FUZZ_CHECK(back && *back == d, "date %s does not read back", stored.c_str());
    auto again = jet::Value::text(d.toDisplay()).toDate();
    FUZZ_CHECK(again == d, "display form %s does not read back", d.toDisplay().c_str());
}

void fuzzText(std::string_view text) {
    convert("fromDecimal", [&] {
        if (auto c = jet::Currency::fromDecimal(text)) checkCurrency(*c);
    });
    if (auto d = jet::DateTime::fromStorage(text)) {
        FUZZ_CHECK(d->toStorage() == text, "storage text %.*s is not canonical", int(text.size()),
                   text.data());
        checkDate(*d);
    }
    const jet::Value v = jet::Value::text(std::string(text));
    convert("CCur", [&] { checkCurrency(v.toCurrency()); });
    convert("CDate", [&] { checkDate(v.toDate()); });
    convert("CLng", [&] {
        std::int64_t n = v.toInt();
        FUZZ_CHECK(n >= INT32_MIN && n <= INT32_MAX, "CLng gave %lld", static_cast<long long>(n));
    });
    convert("CDbl", [&] {
        double d = v.toDouble();
        FUZZ_CHECK(std::isfinite(d), "CDbl gave a non-finite number");
        convert("CCur of a double", [&] { checkCurrency(jet::Value::dbl(d).toCurrency()); });
        convert("CDate of a double", [&] { checkDate(jet::Value::dbl(d).toDate()); });
        jet::Value::dbl(d).toText();
    });
    convert("CBool", [&] { v.toBool(); });
}

// The first eight bytes as a double and as an integer, through the numeric conversions.
void fuzzBits(const std::uint8_t* data) {
    double d;
    std::int64_t n;
    std::memcpy(&d, data, sizeof d);
    std::memcpy(&n, data, sizeof n);
    convert("fromSerial", [&] { checkDate(jet::DateTime::fromSerial(d)); });
    convert("fromDouble", [&] { checkCurrency(jet::Currency::fromDouble(d)); });
    convert("CCur of a Long", [&] { checkCurrency(jet::Value::integer(n).toCurrency()); });
    convert("CDate of a Long", [&] { checkDate(jet::Value::integer(n).toDate()); });
    convert("CLng of a Currency",
            [&] { jet::Value::currency(jet::Currency::fromUnits(n)).toInt(); });
    if (std::isfinite(d)) convert("CStr of a Double", [&] { jet::Value::dbl(d).toText(); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size >= 8) fuzzBits(data);
    return 0;
}

#include "conversion.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace setkovid {

namespace {

// UTF-8 byte sequences the pupil may type around or before a number.
constexpr std::string_view Blanks[] = {" ", "\t", "\xC2\xA0" /* U+00A0 */,
                                       "\xE2\x80\xAF" /* U+202F */};
constexpr std::string_view MinusSign = "\xE2\x88\x92"; // U+2212

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool holdsAt(std::string_view text, std::size_t at, std::string_view piece)
{
    if (at > text.size() || text.size() - at < piece.size())
        return false;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        if (text[at + i] != piece[i])
            return false;
    }
    return true;
}

// Length of the blank that starts at begin, or that ends at end; 0 for none.
std::size_t blankFrom(std::string_view text, std::size_t begin)
{
    for (std::string_view blank : Blanks) {
        if (holdsAt(text, begin, blank))
            return blank.size();
    }
    return 0;
}

std::size_t blankUntil(std::string_view text, std::size_t end)
{
    for (std::string_view blank : Blanks) {
        if (end >= blank.size() && holdsAt(text, end - blank.size(), blank))
            return blank.size();
    }
    return 0;
}

// Byte by byte, with the ends kept in locals: a pasted page of blanks must
// cost a few cycles per character, not a library call each.
void trimBlanks(std::string_view &text)
{
    std::size_t begin = 0;
    while (const std::size_t n = blankFrom(text, begin))
        begin += n;
    text.remove_prefix(begin);
    std::size_t end = text.size();
    while (const std::size_t n = blankUntil(text, end))
        end -= n;
    text.remove_suffix(text.size() - end);
}

// Takes a sign off the front; true when it was a minus.
bool consumeSign(std::string_view &text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        const bool minus = text.front() == '-';
        text.remove_prefix(1);
        return minus;
    }
    if (text.substr(0, MinusSign.size()) == MinusSign) {
        text.remove_prefix(MinusSign.size());
        return true;
    }
    return false;
}

std::string_view consumeDigits(std::string_view &text)
{
    std::size_t n = 0;
    while (n < text.size() && isDigit(text[n]))
        ++n;
    const std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

// Decimal exponent of the leading significant digit, saturated well inside
// long long; only used to tell overflow from underflow.
long long leadingExponent(std::string_view whole, std::string_view fraction,
                          std::string_view exponentDigits, bool exponentNegative)
{
    constexpr long long Limit = 1'000'000'000'000LL;
    long long exponent = 0;
    for (char c : exponentDigits) {
        exponent = exponent * 10 + (c - '0');
        if (exponent > Limit) {
            exponent = Limit;
            break;
        }
    }
    if (exponentNegative)
        exponent = -exponent;
    const std::size_t firstWhole = whole.find_first_not_of('0');
    if (firstWhole != std::string_view::npos) {
        const auto wholeDigits = static_cast<long long>(std::min<std::size_t>(whole.size() - firstWhole, Limit));
        return exponent + wholeDigits - 1;
    }
    const std::size_t firstFraction = fraction.find_first_not_of('0');
    const auto leadingZeros = static_cast<long long>(std::min<std::size_t>(firstFraction, Limit));
    return exponent - leadingZeros - 1;
}

} // namespace

NumberText TextToDouble(std::string_view text)
{
    trimBlanks(text);

    const bool negative = consumeSign(text);
    const std::string_view whole = consumeDigits(text);
    std::string_view fraction;
    bool hasSeparator = false;
    if (!text.empty() && (text.front() == ',' || text.front() == '.')) {
        hasSeparator = true;
        text.remove_prefix(1);
        fraction = consumeDigits(text);
    }
    if (whole.empty() && fraction.empty())
        return {};

    std::string_view exponentDigits;
    bool exponentNegative = false;
    if (!text.empty() && (text.front() == 'e' || text.front() == 'E')) {
        text.remove_prefix(1);
        exponentNegative = consumeSign(text);
        exponentDigits = consumeDigits(text);
        if (exponentDigits.empty())
            return {};
    }
    if (!text.empty())
        return {};

    // from_chars wants one plain ASCII form: digits, '.', digits, 'e', exponent.
    std::string plain;
    plain.reserve(whole.size() + fraction.size() + exponentDigits.size() + 4);
    plain.append(whole.empty() ? "0" : whole);
    if (hasSeparator && !fraction.empty()) {
        plain.push_back('.');
        plain.append(fraction);
    }
    if (!exponentDigits.empty()) {
        plain.push_back('e');
        if (exponentNegative)
            plain.push_back('-');
        plain.append(exponentDigits);
    }

    double value = 0.0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value,
                                              std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        if (leadingExponent(whole, fraction, exponentDigits, exponentNegative) >= 0)
            return {NumberText::Kind::OutOfRange, 0.0};
        value = 0.0; // too small for a double: as good as zero on any grid
    } else if (error != std::errc{} || end != plain.data() + plain.size() || !std::isfinite(value)) {
        return {};
    }
    return {NumberText::Kind::Number, negative ? -value : value};
}

std::optional<std::int16_t> TextToInt16(std::string_view text)
{
    const NumberText number = TextToDouble(text);
    if (number.kind != NumberText::Kind::Number)
        return std::nullopt;
    // nearbyint rounds in the current mode, which is to nearest, halves to even.
    const double rounded = std::nearbyint(number.value);
    if (rounded < std::numeric_limits<std::int16_t>::min()
        || rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::optional<float> AnswerToSingle(const std::optional<std::string> &answer)
{
    if (!answer)
        return 0.0f;
    const NumberText number = TextToDouble(*answer);
    if (number.kind != NumberText::Kind::Number
        || std::abs(number.value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(number.value);
}

} // namespace setkovid

// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions decide what a pupil's typing means: a wrong value here is
// a dot in the wrong place, a refused text a message the pupil cannot explain.

#include "colour.h"
#include "conversion.h"
#include "count.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using namespace setkovid;

namespace {

// A row of a table: a text as typed and what it must give. Rows print as
// their tags, so CTest names them by what they prove.
template<typename Expected>
struct Row
{
    // Becomes the last part of the test's name through ByTag, so it must be unique within its
    // table and hold only ASCII letters, digits and underscores, as GoogleTest demands of
    // parameter names.
    const char *tag;
    // A std::string, not a C string, so that a row can hold a NUL inside its text: embedded_nul is
    // two bytes long, and cut at the NUL it would be a plain 5.
    std::string text;
    Expected expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Row.
template<typename Expected>
void PrintTo(const Row<Expected> &row, std::ostream *out)
{
    *out << row.tag;
}
// Generic, since the three tables have different parameter types and share this one name
// generator.
constexpr auto ByTag = [](const auto &info) { return std::string(info.param.tag); };

using Accepted = Row<double>;

class AcceptedNumber : public ::testing::TestWithParam<Accepted>
{};

TEST_P(AcceptedNumber, ConvertsToItsValue)
{
    const NumberText n = TextToDouble(GetParam().text);
    // Stops the test here when the text was refused, as the value is compared only for a text that
    // was read as a number.
    ASSERT_EQ(n.kind, NumberText::Kind::Number) << GetParam().text;
    // Equal to within four units in the last place, so a decimal conversion need not match the
    // literal bit for bit. Zero and minus zero compare equal too, so minus_zero passes with either
    // sign.
    EXPECT_DOUBLE_EQ(n.value, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts,
    AcceptedNumber,
    ::testing::Values(
        Accepted{"whole", "5", 5},
        Accepted{"negative", "-7", -7},
        Accepted{"plus_sign", "+3", 3},
        Accepted{"minus_sign_u2212", "\u22124", -4},
        Accepted{"comma_separator", "3,5", 3.5},
        Accepted{"point_separator", "3.5", 3.5},
        Accepted{"no_whole_part", ".5", 0.5},
        Accepted{"no_fraction_after_point", "5.", 5},
        Accepted{"comma_no_whole_part", "-,25", -0.25},
        Accepted{"leading_zeros", "007", 7},
        Accepted{"blanks_around", " \t8 ", 8},
        Accepted{"no_break_spaces_around", "\u00A0\u202F-2\u00A0", -2},
        Accepted{"exponent", "1e1", 10},
        Accepted{"exponent_negative_comma", "25,0E-1", 2.5},
        Accepted{"exponent_plus", "0.8e+1", 8},
        Accepted{"beyond_double_precision_is_the_bound", "8,0000000000000000000001", 8},
        Accepted{"underflow_is_zero", "1e-400", 0},
        Accepted{"huge_negative_exponent", "5e-99999999999999999999", 0},
        Accepted{"zero_with_huge_exponent", "0e99999999999", 0},
        Accepted{"minus_zero", " \u22120 ", 0},
        // Blanks a paste brings along: line breaks, invisible marks, other spaces.
        Accepted{"line_break_after_as_a_spreadsheet_cell_pastes", "3\n", 3},
        Accepted{"carriage_return_line_feed_after", "3\r\n", 3},
        Accepted{"vertical_tab_and_form_feed", "\v\f1", 1},
        Accepted{"next_line_u0085", "\u00852", 2},
        Accepted{"line_and_paragraph_separators", "\u20284\u2029", 4},
        Accepted{"left_to_right_mark_before", "\u200E3", 3},
        Accepted{"right_to_left_mark_after", "3\u200F", 3},
        Accepted{"zero_width_space_around", "\u200B-3\u200B", -3},
        Accepted{"en_space_before", "\u20023", 3},
        Accepted{"byte_order_mark_before", "\uFEFF5", 5},
        Accepted{"ideographic_space", "\u30002\u3000", 2},
        Accepted{"word_joiner_and_soft_hyphen", "\u2060\u00AD1", 1},
        Accepted{"four_byte_tag_character_after", "1\U000E0020", 1},
        Accepted{"many_kinds_together", "\uFEFF\u200E \u00A0-7,5\u200B\u202F\r\n", -7.5}),
    ByTag);

using Refused = Row<NumberText::Kind>;

class RefusedNumber : public ::testing::TestWithParam<Refused>
{};

TEST_P(RefusedNumber, IsNotTakenForAValue)
{
    // Only the kind is compared; what value holds for a refused text is left open.
    EXPECT_EQ(TextToDouble(GetParam().text).kind, GetParam().expected) << GetParam().text;
}

// A kind of result, not the floating-point NaN: an empty text and two separators give it as well
// as the word "nan".
constexpr auto NaN = NumberText::Kind::NotANumber;
// For text that is well formed as a number but too large for a double, in either direction.
constexpr auto Far = NumberText::Kind::OutOfRange;

// Some literals are split in two because a \x escape swallows every hex digit after it: "\x1F"
// joined to "5" would be read as the single escape \x1F5. The NUL row gives its length, 2, or the
// string would end before the NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts,
    RefusedNumber,
    ::testing::Values(Refused{"empty", "", NaN},
                      Refused{"blanks_only", "   ", NaN},
                      Refused{"sign_only", "-", NaN},
                      Refused{"separator_only", ",", NaN},
                      Refused{"nan", "nan", NaN},
                      Refused{"inf", "inf", NaN},
                      Refused{"infinity_signed", "-Infinity", NaN},
                      Refused{"hexadecimal", "0x10", NaN},
                      Refused{"two_numbers", "1 2", NaN},
                      Refused{"two_separators", "1,2,3", NaN},
                      Refused{"point_and_comma", "1.2,3", NaN},
                      Refused{"letters", "пять", NaN},
                      Refused{"latin_letter_after", "5x", NaN},
                      Refused{"blank_after_sign", "- 5", NaN},
                      Refused{"two_signs", "+-5", NaN},
                      Refused{"exponent_without_digits", "1e", NaN},
                      Refused{"exponent_only", "e5", NaN},
                      Refused{"arabic_indic_digit", "\u0663", NaN},
                      Refused{"fullwidth_digit", "\uFF15", NaN},
                      Refused{"embedded_nul", std::string("5\0", 2), NaN},
                      Refused{"beyond_double", "1e999", Far},
                      Refused{"beyond_double_negative", "-1e400", Far},
                      Refused{"many_digits", std::string(400, '9'), Far},
                      // Inside a number a blank is still a break.
                      Refused{"zero_width_space_inside", "1\u200B2", NaN},
                      Refused{"direction_mark_after_sign", "-\u200E5", NaN},
                      Refused{"line_break_inside", "1\n2", NaN},
                      Refused{"line_break_in_exponent", "1e\n5", NaN},
                      Refused{"invisible_marks_only", "\u200B\uFEFF\u200E", NaN},
                      // Not blanks: look-alikes outside the classes, and broken bytes.
                      Refused{"information_separator_u001f",
                              "\x1F"
                              "5",
                              NaN},
                      Refused{"unassigned_u2065_between_marks", "5\u2065", NaN},
                      Refused{"mongolian_variation_selector", "5\u180B", NaN},
                      Refused{"invalid_byte_after", "5\xFF", NaN},
                      Refused{"cut_zero_width_space_after", "5\xE2\x80", NaN},
                      Refused{"overlong_no_break_space_before",
                              "\xC1\xA0"
                              "5",
                              NaN},
                      Refused{"encoded_surrogate_before",
                              "\xED\xA0\x80"
                              "5",
                              NaN}),
    ByTag);

using Rounding = Row<int>;

class RoundsToInt16 : public ::testing::TestWithParam<Rounding>
{};

TEST_P(RoundsToInt16, HalvesGoToEven)
{
    const auto v = TextToInt16(GetParam().text);
    // Must come before the dereference below, which has a value to read only if the text was
    // accepted.
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(*v, GetParam().expected);
}

// The halves tell the rounding rules apart: 2,5 gives 2 where rounding away from zero would give
// 3, and 3.5 gives 4 where truncation would give 3. For -7,5 the even neighbour, -8, is also the
// one away from zero.
INSTANTIATE_TEST_SUITE_P(Texts,
                         RoundsToInt16,
                         ::testing::Values(Rounding{"whole", "-6", -6},
                                           Rounding{"half_down_to_even", "2,5", 2},
                                           Rounding{"half_up_to_even", "3.5", 4},
                                           Rounding{"negative_half_to_even", "-2.5", -2},
                                           Rounding{"negative_half_away", "-7,5", -8},
                                           Rounding{"below_half", "1.49", 1},
                                           Rounding{"above_half", "-0.51", -1},
                                           Rounding{"bound", "8", 8}),
                         ByTag);

// Three refusals with different causes: no number at all, a number one past the largest 16-bit
// value, and one that not even a double holds. The lowest value, -32768, is still accepted, so the
// range is not symmetric.
TEST(TextToInt16, RefusesWhatHasNoSixteenBitValue)
{
    EXPECT_FALSE(TextToInt16("abc"));
    EXPECT_FALSE(TextToInt16("32768"));
    EXPECT_FALSE(TextToInt16("1e999"));
    EXPECT_EQ(TextToInt16("-32768"), std::int16_t{-32768});
}

// Unlike TextToInt16, nothing is rounded: "3,5" stays 3.5. The fractions used are exact in binary,
// so plain equality is enough.
TEST(AnswerToSingle, UnsetIsZeroAndTextKeepsItsFraction)
{
    EXPECT_EQ(AnswerToSingle(std::nullopt), 0.0f);
    EXPECT_EQ(AnswerToSingle(std::string("3,5")), 3.5f);
    EXPECT_EQ(AnswerToSingle(std::string(" -0.25")), -0.25f);
    EXPECT_FALSE(AnswerToSingle(std::string("x")));
}

TEST(CompareText, OnlyTheTextWithoutCharactersIsEmpty)
{
    EXPECT_EQ(CompareText("", ""), 0);
    EXPECT_NE(CompareText(" ", ""), 0);
    // The length is given so that the text is one NUL character; a comparison that stopped at the
    // NUL would take it for empty.
    EXPECT_NE(CompareText(std::string("\0", 1), ""), 0);
}

// Unset must count as 0 everywhere, and a count that is pressed on and on
// must never wrap round to a value that reopens a finished point.
TEST(Count, UnsetCountsAsZeroAndTheSumSaturates)
{
    const Count unset;
    EXPECT_TRUE(CountEquals(unset, 0));
    EXPECT_FALSE(CountDiffers(unset, 0));
    // With the next line this brackets the value an unset count is compared as: not above 0, yet
    // above -1.
    EXPECT_FALSE(CountExceeds(unset, 0));
    EXPECT_TRUE(CountExceeds(unset, -1));
    // Count's own == also compares whether both are set, so this proves that adding to an unset
    // count yields a set one.
    EXPECT_EQ(CountPlus(unset, 1), Count{1});
    EXPECT_EQ(CountPlus(Count{41}, 1), Count{42});
    // The sum is formed as an int, 32768, and then held at 32767.
    EXPECT_EQ(CountPlus(Count{32767}, 1), Count{32767});
}

TEST(Colour, RedIsTheLowestByte)
{
    EXPECT_EQ(rgb(255, 0, 0), 255u);
    EXPECT_EQ(rgb(0, 0, 255), 16711680u);
    // Here red and blue are both 40, so only the two lines above would notice them swapped; this
    // one checks that green is weighted by 256.
    EXPECT_EQ(rgb(40, 140, 40), 40u + 140u * 256u + 40u * 65536u);
    EXPECT_EQ(greenOf(rgb(40, 140, 40)), 140);
}

} // namespace

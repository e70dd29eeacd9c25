/*
 * Tests the tokenizer, the slice-based tokenizer, the grammar interpreter and the parse driver of
 * Parser.hpp on the small test language of TestLanguage.hpp. Tokens carry a line, a column counted
 * in code points, a running index shared by kept and skipped tokens, and a prefix holding the
 * skipped tokens before them; the tests compare them with tokens built by `full` and `simple`.
 * Grammars are lists of rules, each a list of states whose items are tried in order. `run` and
 * `dump` turn a parse result into one comparable string. Failures are compared as the text that
 * `fatalText` captures.
 */
#include "Parsing/Base/Parser.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Parsing/Base/TestLanguage.hpp"
#include "Support/SmallStack.hpp"

namespace tarnwick::parsing::base {
namespace {

using namespace testlang;
using tarnwick::testing::runOnSmallStack;

// ---------------------------------------------------------------------------
// Tokenizer

TEST(Tokenizer, EmptyTextGivesTheEndOfInputTokenAlone) {
    EXPECT_EQ(lex("").all(), std::vector<TToken>{full({}, Tok::TEOF, U"", 1, 1, 0)});
}

// The blanks "  \n " form one skipped token at 1:1 with index 0. No kept token follows them, so
// they ride on the end-of-input token. That token sits after the line feed and one blank, at 2:2,
// and takes index 1.
TEST(Tokenizer, TrailingSkippedTokensTravelWithTheEndOfInputToken) {
    EXPECT_EQ(lex("  \n ").all(),
              std::vector<TToken>{full({simple(Tok::TSpace, U"  \n ", 1, 1, 0)}, Tok::TEOF, U"", 2, 2, 1)});
}

// Skipped tokens use up indices too: the blank between a and b is index 1. So b is index 2, and
// the end of input at column 4 is index 3.
TEST(Tokenizer, KeptTokensCarryTheSkippedOnesBeforeThem) {
    const std::vector<TToken> want = {
        full({}, Tok::TA, U"a", 1, 1, 0),
        full({simple(Tok::TSpace, U" ", 1, 2, 1)}, Tok::TB, U"b", 1, 3, 2),
        full({}, Tok::TEOF, U"", 1, 4, 3),
    };
    EXPECT_EQ(lex("a b").all(), want);
}

// Case "a \t b": a is column 1, the blank 2, the tab 3 and the next blank 4, so b lands on column
// 5. A tab counts as one column and a lone carriage return counts as none.
TEST(Tokenizer, PositionsCountCodePointsAndLineFeedsOnly) {
    struct Case {
        const char* name;
        std::string text;
        int32_t line, column; // of the second token
    };
    const Case cases[] = {
        {"CR LF", "a\r\nb", 2, 1},
        {"lone CR moves nothing", "a\rb", 1, 2},
        {"tab", "a\tb", 1, 3},
        {"comment with a non-ASCII code point", "a#\u00e9\u4e2d\nb", 2, 1},
        {"blanks and a tab", "a \t b", 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TToken> got = lex(c.text).all();
        // The last token is the end of input, so the one before it is b.
        const TToken& second = got[got.size() - 2];
        EXPECT_EQ(second.tokImage, U"b");
        EXPECT_EQ(second.tokLine, c.line);
        EXPECT_EQ(second.tokColumn, c.column);
    }
    // One column per code point, however many bytes it took.
    EXPECT_EQ(lex("#\u00e9\u4e2d").at(0)->tokColumn, 4);
}

// Both matchers match at "aaa". The first in the list wins although the second offers three
// characters. The text becomes three one-character TA tokens plus the end of input, four in all.
TEST(Tokenizer, FirstMatchingMatcherWinsOverALongerLaterOne) {
    const TokenMatcher<Tok> one = [](int32_t, int32_t, TextView) { return TokenMatch<Tok>{Tok::TA, 1}; };
    const TokenMatcher<Tok> three = [](int32_t, int32_t, TextView) { return TokenMatch<Tok>{Tok::TB, 3}; };
    const std::vector<TToken> got = lexTokens<Tok>(isIgnorable, keep, Tok::TEOF, {one, three}, U"aaa").all();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].tokType, Tok::TA);
    EXPECT_EQ(got[0].tokImage, U"a");
}

// A length of 99 against five characters takes all of "ab\ncd" as one token. The end of input then
// follows the line feed at 2:3 with index 1.
TEST(Tokenizer, LengthBeyondTheTextTakesTheRest) {
    const TokenMatcher<Tok> greedy = [](int32_t, int32_t, TextView) { return TokenMatch<Tok>{Tok::TX, 99}; };
    const std::vector<TToken> want = {
        full({}, Tok::TX, U"ab\ncd", 1, 1, 0),
        full({}, Tok::TEOF, U"", 2, 3, 1),
    };
    EXPECT_EQ(lexTokens<Tok>(isIgnorable, keep, Tok::TEOF, {greedy}, U"ab\ncd").all(), want);
}

// A matcher answering length 0 counts as no match, so the next one is asked. "never" is not called
// because "one" matches first at each position. Each matcher sees state 0, count 0 and the text
// from the current position to the end. No matcher is called once the text is used up.
TEST(Tokenizer, MatchersAreCalledInOrderWithZeroStateAndCountUntilOneMatches) {
    std::vector<std::string> calls;
    auto recorder = [&calls](const char* name, int32_t length) -> TokenMatcher<Tok> {
        return [&calls, name, length](int32_t state, int32_t count, TextView rest) {
            calls.push_back(std::string(name) + "(" + std::to_string(state) + "," + std::to_string(count) + "," +
                            toUtf8(rest) + ")");
            return TokenMatch<Tok>{Tok::TA, length};
        };
    };
    lexTokens<Tok>(isIgnorable, keep, Tok::TEOF, {recorder("none", 0), recorder("one", 1), recorder("never", 1)},
                   U"pq")
        .all();
    // Two positions, p and q, times the two matchers asked before a match, give these four calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"none(0,0,pq)", "one(0,0,pq)", "none(0,0,q)", "one(0,0,q)"}));
}

TEST(Tokenizer, UnmatchableCharacterReportsItsPosition) {
    struct Case {
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"$", "Line 1, char 1: No token match"},
        {"ab\n  $", "Line 2, char 3: No token match"},
        {"a\r\n\t$", "Line 2, char 2: No token match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fatalText([&] { lex(c.text).all(); }), c.want);
    }
    // With an empty matcher list any character fails. Empty text still yields the lone
    // end-of-input token, because nothing has to be matched.
    EXPECT_EQ(fatalText([] { lexTokens<Tok>(isIgnorable, keep, Tok::TEOF, {}, U"a").all(); }),
              "Line 1, char 1: No token match");
    EXPECT_EQ(lexTokens<Tok>(isIgnorable, keep, Tok::TEOF, {}, U"").all(),
              std::vector<TToken>{full({}, Tok::TEOF, U"", 1, 1, 0)});
}

// The appended matcher is reached only where the language's own matchers all answer zero, which is
// the ! at 2:3. Its negative length is reported at that position, together with the value.
TEST(Tokenizer, NegativeLengthIsRefused) {
    const TokenMatcher<Tok> broken = [](int32_t, int32_t, TextView) { return TokenMatch<Tok>{Tok::TX, -2}; };
    std::vector<TokenMatcher<Tok>> list = matchers();
    list.push_back(broken);
    EXPECT_EQ(fatalText([&] { lexTokens<Tok>(isIgnorable, keep, Tok::TEOF, list, U"a\n  !").all(); }),
              "Line 2, char 3: Token matcher returned the negative length -2");
}

// Here the skip predicate also drops the end-of-input token. The trailing blank and comment then
// have no kept token to ride on and vanish. Only a, with its leading blank, remains.
TEST(Tokenizer, SkippedEndOfInputDropsTheTrailingSkippedTokens) {
    auto skipAlsoEnd = [](const TToken& t) { return isIgnorable(t) || t.tokType == Tok::TEOF; };
    EXPECT_EQ(lexTokens<Tok>(skipAlsoEnd, keep, Tok::TEOF, matchers(), U" a # c").all(),
              std::vector<TToken>{full({simple(Tok::TSpace, U" ", 1, 1, 0)}, Tok::TA, U"a", 1, 2, 1)});
}

// The post-processor runs on each delivered token after its prefix is attached: here a, b and the
// end of input, three calls. It may rewrite the token, so b comes out as TD, while `seen` still
// records the TB it was handed.
TEST(Tokenizer, PostProcessorSeesEveryDeliveredTokenWithItsPrefix) {
    std::vector<TToken> seen;
    auto retype = [&seen](TToken t) {
        seen.push_back(t);
        if (t.tokType == Tok::TB) {
            t.tokType = Tok::TD;
        }
        return t;
    };
    const std::vector<TToken> got = lexTokens<Tok>(isIgnorable, retype, Tok::TEOF, matchers(), U"a b").all();
    const std::vector<TToken> want = {
        full({}, Tok::TA, U"a", 1, 1, 0),
        full({simple(Tok::TSpace, U" ", 1, 2, 1)}, Tok::TD, U"b", 1, 3, 2),
        full({}, Tok::TEOF, U"", 1, 4, 3),
    };
    EXPECT_EQ(got, want);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].tokType, Tok::TB);
}

// The lenient run stops at the first character no matcher takes and puts the end-of-input token
// there instead of failing. That token carries the skipped tokens before it. In "a $ b" the end
// sits at column 3 with index 2, and in "$a" nothing comes before it. Text that lexes fully gives
// the same tokens as `lex`.
TEST(Tokenizer, LenientRunStopsQuietlyWhereNothingMatches) {
    auto lenient = [](const char32_t* text) {
        return lexTokensLenient<Tok>(isIgnorable, keep, Tok::TEOF, matchers(), text).all();
    };
    const std::vector<TToken> want = {
        full({}, Tok::TA, U"a", 1, 1, 0),
        full({simple(Tok::TSpace, U" ", 1, 2, 1)}, Tok::TEOF, U"", 1, 3, 2),
    };
    EXPECT_EQ(lenient(U"a $ b"), want);
    EXPECT_EQ(lenient(U"$a"), std::vector<TToken>{full({}, Tok::TEOF, U"", 1, 1, 0)});
    EXPECT_EQ(lenient(U"a b"), lex("a b").all());
}

// Counts matcher calls, so a test can see how far the tokenizer has read.
struct CountingLanguage {
    // Bumped by each wrapped matcher call, across all positions and every stream built from this
    // object.
    int calls = 0;
    TokenStream<Tok> lex(const char32_t* text) {
        std::vector<TokenMatcher<Tok>> counted;
        for (TokenMatcher<Tok> m : matchers()) {
            // The wrapper captures `this`, so this object must outlive any stream it built. Each
            // call counts first, then defers to the real matcher with the same arguments.
            counted.push_back([this, m](int32_t s, int32_t c, TextView rest) {
                ++calls;
                return m(s, c, rest);
            });
        }
        return lexTokens<Tok>(isIgnorable, keep, Tok::TEOF, counted, text);
    }
};

// The stream reads lazily: building it runs no matcher, and `at(n)` matches only as far as token
// n.
TEST(TokenStream, MatchesOnlyUpToTheRequestedToken) {
    CountingLanguage language;
    TokenStream<Tok> stream = language.lex(U"a  b $");
    EXPECT_EQ(language.calls, 0);

    ASSERT_NE(stream.at(0), nullptr);
    EXPECT_EQ(stream.at(0)->tokImage, U"a");
    const int afterFirst = language.calls;
    EXPECT_EQ(afterFirst, 3); // space, comment, symbol at 'a'

    ASSERT_NE(stream.at(1), nullptr);
    EXPECT_EQ(stream.at(1)->tokImage, U"b");
    EXPECT_EQ(language.calls, afterFirst + 1 + 3); // the blanks, then 'b'

    const int afterSecond = language.calls;
    EXPECT_EQ(stream.at(0)->tokImage, U"a");
    EXPECT_EQ(language.calls, afterSecond); // the memo answers

    // The blank at column 5 is taken, then $ at column 6 fails. The error surfaces only now, when
    // token 2 is asked for.
    EXPECT_EQ(fatalText([&] { stream.at(2); }), "Line 1, char 6: No token match");
}

// Reading 5000 more tokens after taking a pointer to token 0 must leave that pointer on the same,
// unchanged token. The i-th a, counting from 0, sits at column 2i+1, so a number 4999 is at 9999.
// Token 5000 is the end of input, and 5001 lies past it, giving nullptr.
TEST(TokenStream, AddressesStayValidWhileTheStreamGrows) {
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += "a ";
    }
    TokenStream<Tok> stream = lex(text);
    const TToken* first = stream.at(0);
    const TToken copy = *first;
    EXPECT_EQ(stream.at(4999)->tokColumn, 9999);
    EXPECT_EQ(stream.at(5000)->tokType, Tok::TEOF);
    EXPECT_EQ(stream.at(5001), nullptr);
    EXPECT_EQ(*first, copy);
    EXPECT_EQ(stream.at(0), first);
}

// `lexSlices` yields raw tokens, skipped ones included and without prefixes. Positions run on
// across slices from the given start 1:1, index 0. Each slice is matched only by its own matchers.
// The empty second slice yields nothing. In the third slice anyOne turns $ into a TX token,
// although the language's matchers would reject $.
TEST(LexSlices, SlicesRunOnWithTheirOwnMatchers) {
    const TokenMatcher<Tok> anyOne = [](int32_t, int32_t, TextView) { return TokenMatch<Tok>{Tok::TX, 1}; };
    std::vector<Slice<Tok>> slices;
    slices.push_back(Slice<Tok>{matchers(), U"ab\n"});
    slices.push_back(Slice<Tok>{{anyOne}, U""});
    slices.push_back(Slice<Tok>{{anyOne}, U"$a"});
    TokenSource<Tok> raw = lexSlices<Tok>(Tok::TEOF, 1, 1, 0, std::move(slices));
    std::vector<TToken> got;
    // The source answers with an empty optional once the end-of-input token has been delivered.
    while (std::optional<TToken> t = raw()) {
        got.push_back(*t);
    }
    const std::vector<TToken> want = {
        simple(Tok::TA, U"a", 1, 1, 0),     simple(Tok::TB, U"b", 1, 2, 1), simple(Tok::TSpace, U"\n", 1, 3, 2),
        simple(Tok::TX, U"$", 2, 1, 3),     simple(Tok::TX, U"a", 2, 2, 4), simple(Tok::TEOF, U"", 2, 3, 5),
    };
    EXPECT_EQ(got, want);
}

// The greedy matcher asks for 100 characters but is held to its slice, so "abc" and "de" stay two
// tokens. The source is asked for a slice only when a token is needed: not at construction, and
// once for the first token.
TEST(LexSlices, NoTokenSpansSlicesAndSlicesAreCutOnDemand) {
    const TokenMatcher<Tok> greedy = [](int32_t, int32_t, TextView) { return TokenMatch<Tok>{Tok::TX, 100}; };
    int cut = 0;
    SliceSource<Tok> source = [&cut, greedy]() -> std::optional<Slice<Tok>> {
        if (cut == 2) {
            return std::nullopt;
        }
        ++cut;
        return Slice<Tok>{{greedy}, cut == 1 ? U"abc" : U"de"};
    };
    // The start here is 3:4, index 10. "abc" takes columns 4 to 6, so "de" starts at column 7 with
    // index 11, and the end of input follows at column 9 with index 12.
    TokenSource<Tok> raw = lexSlices<Tok>(Tok::TEOF, 3, 4, 10, source);
    EXPECT_EQ(cut, 0);
    EXPECT_EQ(raw(), simple(Tok::TX, U"abc", 3, 4, 10));
    EXPECT_EQ(cut, 1);
    EXPECT_EQ(raw(), simple(Tok::TX, U"de", 3, 7, 11));
    EXPECT_EQ(raw(), simple(Tok::TEOF, U"", 3, 9, 12));
    // The source has returned nullopt after its two slices, so once the end-of-input token is out,
    // further calls give nothing.
    EXPECT_EQ(raw(), std::nullopt);
}

// `attachSkipped` holds skipped tokens until a kept one arrives, then puts them in its prefix in
// order. b comes right after a, so it gets an empty prefix.
TEST(AttachSkipped, PendingSkippedTokensGoToTheNextKeptOne) {
    std::vector<TToken> raw = {
        simple(Tok::TSpace, U" ", 1, 1, 0), simple(Tok::TComment, U"#", 1, 2, 1), simple(Tok::TA, U"a", 1, 3, 2),
        simple(Tok::TB, U"b", 1, 4, 3),     simple(Tok::TSpace, U" ", 1, 5, 4),
    };
    TokenSource<Tok> delivered = attachSkipped<Tok>(
        isIgnorable, [raw, i = std::size_t{0}]() mutable -> std::optional<TToken> {
            return i < raw.size() ? std::optional<TToken>(raw[i++]) : std::nullopt;
        });
    EXPECT_EQ(delivered(), full({raw[0], raw[1]}, Tok::TA, U"a", 1, 3, 2));
    EXPECT_EQ(delivered(), full({}, Tok::TB, U"b", 1, 4, 3));
    EXPECT_EQ(delivered(), std::nullopt); // the trailing blank had no token to go with
}

// `findFirstMatch` answers nullopt when no matcher gives a non-zero length. Otherwise it gives the
// first non-zero match, here the two blanks as one TSpace of length 2.
TEST(FindFirstMatch, NoneWhenEveryMatcherAnswersZero) {
    EXPECT_EQ(findFirstMatch<Tok>(matchers(), U"$"), std::nullopt);
    const std::optional<TokenMatch<Tok>> m = findFirstMatch<Tok>(matchers(), U"  a");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->type, Tok::TSpace);
    EXPECT_EQ(m->length, 2);
}

// ---------------------------------------------------------------------------
// Sliced tokenizer

// A slice up to and including the first `last`, or the whole rest.
SliceMatcher throughFirst(char32_t last) {
    // For rest "ab\ncd" and last '\n', find gives 2, so the slice is 3 characters, line feed
    // included.
    return [last](int32_t, int32_t, TextView rest) {
        const std::size_t n = rest.find(last);
        return static_cast<int32_t>(n == TextView::npos ? rest.size() : n + 1);
    };
}

// `length` characters when the rest starts with `first`; this may be more
// than the rest holds.
SliceMatcher fixedAt(char32_t first, int32_t length) {
    // An answer of zero means this rule does not apply at this position. It decides by the first
    // character of rest.
    return [first, length](int32_t, int32_t, TextView rest) { return rest.front() == first ? length : 0; };
}

// A slice of the letters a to d and line feeds.
int32_t lettersAndLines(int32_t, int32_t, TextView rest) {
    // The slice stops before the first character outside a-d and line feed. When rest starts with
    // such a character it answers 0, which means no slice.
    const std::size_t n = rest.find_first_not_of(U"abcd\n");
    return static_cast<int32_t>(n == TextView::npos ? rest.size() : n);
}

// One token of the given type over the whole slice.
TokenMatcher<Tok> wholeSlice(Tok type) {
    // 1000 exceeds every slice in these tests, so the token is cut back to the slice, as any
    // length past the end of its text is.
    return [type](int32_t, int32_t, TextView) { return TokenMatch<Tok>{type, 1000}; };
}

// The sliced counterpart of `lex`: same skip rule, same unchanging post-processor and same
// end-of-input type, but the text is first cut by `rules`.
TokenStream<Tok> lexSliced(std::vector<SliceRule<Tok>> rules, const char32_t* text) {
    return lexTokensSliced<Tok>(isIgnorable, keep, Tok::TEOF, std::move(rules), text);
}

// The kept tokens as image@line:column#index ("<eof>" for the empty image).
std::string where(const std::vector<TToken>& tokens) {
    std::string out;
    for (const TToken& t : tokens) {
        if (!out.empty()) {
            out += ' ';
        }
        // Empty images, such as the end-of-input token's, show as <eof>.
        out += t.tokImage.empty() ? std::string("<eof>") : toUtf8(t.tokImage);
        out += '@';
        out += std::to_string(t.tokLine);
        out += ':';
        out += std::to_string(t.tokColumn);
        out += '#';
        out += std::to_string(t.tokIndex);
    }
    return out;
}

// On empty text the slice matcher is not called at all. With no rules, even text holding an
// unmatchable $ gives only the end-of-input token.
TEST(SlicedTokenizer, EmptyTextOrNoRulesGiveTheEndOfInputTokenAlone) {
    const std::vector<TToken> eofOnly = {full({}, Tok::TEOF, U"", 1, 1, 0)};
    int calls = 0;
    const SliceMatcher counted = [&calls](int32_t, int32_t, TextView) {
        ++calls;
        return 1;
    };
    EXPECT_EQ(lexSliced({{counted, matchers()}}, U"").all(), eofOnly);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(lexSliced({}, U"ab $ \n").all(), eofOnly);
}

// Rules are tried in order, and the first non-zero answer cuts the slice. At "abcdefghij", `two`
// answers 2 and cuts "ab". At "cdefghij", `two` answers 0, so `five` cuts "cdefg". At "hij",
// `five` answers again, with only three characters left. The call list shows slice matchers also
// get state 0 and count 0.
TEST(SlicedTokenizer, FirstMatchingRuleCutsTheSliceNotTheLongest) {
    std::vector<std::string> calls;
    const SliceMatcher two = [&calls](int32_t state, int32_t count, TextView rest) {
        calls.push_back("two(" + std::to_string(state) + "," + std::to_string(count) + "," + toUtf8(rest) + ")");
        return rest.front() == U'a' ? 2 : 0;
    };
    const SliceMatcher five = [&calls](int32_t, int32_t, TextView rest) {
        calls.push_back("five(" + toUtf8(rest) + ")");
        return 5;
    };
    const std::vector<TToken> got =
        lexSliced({{two, {wholeSlice(Tok::TA)}}, {five, {wholeSlice(Tok::TB)}}}, U"abcdefghij").all();
    // The last slice asks for 5 where 3 are left and takes the rest; no
    // token reaches beyond its slice however long its matcher says it is.
    const std::vector<TToken> want = {
        full({}, Tok::TA, U"ab", 1, 1, 0),
        full({}, Tok::TB, U"cdefg", 1, 3, 1),
        full({}, Tok::TB, U"hij", 1, 8, 2),
        full({}, Tok::TEOF, U"", 1, 11, 3),
    };
    EXPECT_EQ(got, want);
    EXPECT_EQ(calls, (std::vector<std::string>{"two(0,0,abcdefghij)", "two(0,0,cdefghij)", "five(cdefghij)",
                                               "two(0,0,hij)", "five(hij)"}));
}

// With one slice spanning all the text, the sliced tokenizer must reproduce `lex` token for token,
// positions and prefixes included.
TEST(SlicedTokenizer, OneSliceOverTheWholeTextTokenizesLikeLexTokens) {
    const SliceMatcher all = [](int32_t, int32_t, TextView rest) { return static_cast<int32_t>(rest.size()); };
    for (const char* text : {"a", "  a # x\n(b\tc)\r\n  ", "#only a comment"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(lexSliced({{all, matchers()}}, fromUtf8(text).c_str()).all(), lex(text).all());
    }
}

TEST(SlicedTokenizer, SkippedTokensAndPostProcessingRunAcrossSlices) {
    auto retype = [](TToken t) {
        if (t.tokType == Tok::TB) {
            t.tokType = Tok::TD;
        }
        return t;
    };
    // Slices "a \n" and " b": the blanks on either side of the cut are two
    // tokens, and both go to b.
    const std::vector<TToken> got =
        lexTokensSliced<Tok>(isIgnorable, retype, Tok::TEOF, {{throughFirst(U'\n'), matchers()}}, U"a \n b").all();
    // The two blank tokens take indices 1 and 2, so b is index 3. The slice " b" starts at 2:1, so
    // b is at 2:2. The retype still turns it into TD.
    const std::vector<TToken> want = {
        full({}, Tok::TA, U"a", 1, 1, 0),
        full({simple(Tok::TSpace, U" \n", 1, 2, 1), simple(Tok::TSpace, U" ", 2, 1, 2)}, Tok::TD, U"b", 2, 2, 3),
        full({}, Tok::TEOF, U"", 2, 3, 4),
    };
    EXPECT_EQ(got, want);
}

TEST(SlicedTokenizer, PositionsRunOnAcrossSlices) {
    struct Case {
        const char* name;
        std::vector<SliceRule<Tok>> rules;
        const char32_t* text;
        std::string want;
    };
    // In the third case the bracket rule cuts "(b)" and "(\n)" as single TX tokens, and
    // lettersAndLines cuts "a\n" and "c". The line feed inside "(\n)" moves the end of input to
    // 3:2.
    const Case cases[] = {
        {"five characters with a line feed, then the next slice", {{fixedAt(U'a', 5), matchers()}}, U"ab\ncdab",
         "a@1:1#0 b@1:2#1 c@2:1#3 d@2:2#4 a@2:3#5 b@2:4#6 <eof>@2:5#7"},
        {"a carriage return moves nothing, CR LF starts a line", {{throughFirst(U'\r'), matchers()}}, U"a\rb\r\nc",
         "a@1:1#0 b@1:2#2 c@2:1#5 <eof>@2:2#6"},
        {"each slice with its own matchers",
         {{fixedAt(U'(', 3), {wholeSlice(Tok::TX)}}, {lettersAndLines, matchers()}},
         U"a\n(b)c(\n)", "a@1:1#0 (b)@2:1#2 c@2:4#3 (\n)@2:5#4 <eof>@3:2#5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(where(lexSliced(c.rules, c.text).all()), c.want);
    }
}

// "No slice token match" comes from cutting and "No token match" from matching inside a slice.
// Both report the position in the whole text.
TEST(SlicedTokenizer, ErrorsReportTheirPositionInTheWholeText) {
    struct Case {
        const char* name;
        std::vector<SliceRule<Tok>> rules;
        const char32_t* text;
        std::string want;
    };
    // In "a$b%" the three-character slice "a$b" fails at $ before the cut at % is tried. In
    // "ab\n%$" the cut at % fails before $ is reached. In the negative case the first rule answers
    // 0 at a, so lettersAndLines cuts "ab\n", and at ( the first rule answers -1.
    const Case cases[] = {
        {"no rule at the first character", {{lettersAndLines, matchers()}}, U"$ab",
         "Line 1, char 1: No slice token match"},
        {"no rule after a slice", {{fixedAt(U'a', 5), matchers()}}, U"ab\ncd$", "Line 2, char 3: No slice token match"},
        {"no token in a later slice", {{throughFirst(U'\n'), matchers()}}, U"ab\nc$",
         "Line 2, char 2: No token match"},
        {"a token error before a cutting error wins", {{fixedAt(U'a', 3), matchers()}}, U"a$b%",
         "Line 1, char 2: No token match"},
        {"a cutting error before a token error wins", {{lettersAndLines, matchers()}}, U"ab\n%$",
         "Line 2, char 1: No slice token match"},
        {"a negative slice length is refused",
         {{[](int32_t, int32_t, TextView rest) { return rest.front() == U'(' ? -1 : 0; }, matchers()},
          {lettersAndLines, matchers()}},
         U"ab\n(", "Line 2, char 1: Slice matcher returned the negative length -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fatalText([&] { lexSliced(c.rules, c.text).all(); }), c.want);
    }
}

// at(1) needs only the first slice "ab\n", so one cut. at(2) needs the token after the skipped
// line feed, so a second cut is tried at $ and fails.
TEST(SlicedTokenizer, SlicesAreCutOnlyAsTokensAreAskedFor) {
    int cuts = 0;
    const SliceMatcher counted = [&cuts](int32_t state, int32_t count, TextView rest) {
        ++cuts;
        return lettersAndLines(state, count, rest);
    };
    TokenStream<Tok> stream = lexSliced({{counted, matchers()}}, U"ab\n$");
    EXPECT_EQ(cuts, 0);
    EXPECT_EQ(*stream.at(1), full({}, Tok::TB, U"b", 1, 2, 1));
    EXPECT_EQ(cuts, 1);
    EXPECT_EQ(fatalText([&] { stream.at(2); }), "Line 2, char 1: No slice token match");
    EXPECT_EQ(cuts, 2);
}

// ---------------------------------------------------------------------------
// Grammar interpreter

// Runs the parser of `start` over the whole text from node number `first`
// and describes the result: the tree, the position of the first unconsumed
// token, the next node number and the farthest token's position.
std::string run(const Grammar& grammar, const std::string& text, Rule start = Rule::RStart, int32_t first = 0) {
    TokenStream<Tok> tokens = lex(text);
    // The call passes the stream, start position 0, the first node number, and the farthest token
    // so far, seeded with the first token. The string joins the dumped tree with restTokens,
    // nextNodeNumber and the farthest token's line:column, so one comparison checks all four.
    const NodeMatchNodeResult<Tok, Rule> r = makeParser(grammar, start)(tokens, 0, first, *tokens.at(0));
    const std::string far = "far " + std::to_string(r.farthestToken.tokLine) + ":" +
                            std::to_string(r.farthestToken.tokColumn);
    if (!r.node) {
        return "no match, " + far;
    }
    return dump(*r.node) + " rest " + std::to_string(r.restTokens) + " next " + std::to_string(r.nextNodeNumber) +
           ", " + far;
}

// S: a B E; B: b c
const Grammar workedExample = {
    {{XToken{Tok::TA, 1}}, {XRule{Rule::RA, 2}}, {XTokenTerm{Tok::TEOF}}},
    {{XToken{Tok::TB, 1}}, {XTokenTerm{Tok::TC}}},
};

// XToken{type, s} consumes a token of that type and goes to state s. XRule{r, s} parses rule r,
// then goes to s. XTokenTerm{type} consumes the token and ends the rule. The first grammar entry
// is RStart and the second is RA.
TEST(GrammarInterpreter, NumbersNodesInPostOrder) {
    // Post order numbers children before their parent: a0, b1, c2, then RA3, the end of input 4
    // and RStart5, so the next free number is 6. Four tokens were consumed, leaving rest at 4. The
    // farthest token is the end of input at 1:4. Starting at 10 shifts each number by 10.
    EXPECT_EQ(run(workedExample, "abc"), "RStart5[a0 RA3[b1 c2] <eof>4] rest 4 next 6, far 1:4");
    EXPECT_EQ(run(workedExample, "abc", Rule::RStart, 10), "RStart15[a10 RA13[b11 c12] <eof>14] rest 4 next 16, far 1:4");
}

// The farthest token is where matching stopped. It is x at 1:3 where b was wanted, d at 1:4 where
// c was wanted, and d at 1:1 where a was wanted.
TEST(GrammarInterpreter, FailureReportsTheFarthestToken) {
    EXPECT_EQ(run(workedExample, "a x c"), "no match, far 1:3");
    EXPECT_EQ(run(workedExample, "ab d"), "no match, far 1:4");
    EXPECT_EQ(run(workedExample, "d"), "no match, far 1:1");
}

// XTerm ends the rule without consuming, and XNext{s} moves to state s without consuming.
// XRuleAlt{r, s, t} parses r, then goes to s, or to t if r fails. XRuleTerm{r} ends the rule with
// r. XRuleTermAlt{r, t} ends the rule with r, or goes to t if r fails.
TEST(GrammarInterpreter, ItemSemantics) {
    struct Case {
        const char* name;
        Grammar grammar;
        std::string text;
        std::string want;
    };
    // The first applicable item of a state is committed to. A leading rule item is taken whatever
    // the token, and its failure fails the state; a leading XTerm ends RA empty. In the fallback
    // case, RA consumes a and b, then meets the end of input where c was wanted. RStart retries
    // state 2 at a with number 0, matches a b, and keeps 1:3 from the failed try. A state that
    // fails after its XRuleAlt succeeded is not retried at the alternative.
    const Case cases[] = {
        {"empty state fails, farthest unchanged", {{{XToken{Tok::TA, 1}}, {}}}, "ab", "no match, far 1:2"},
        {"rule item before a token item takes the choice",
         {{{XRule{Rule::RA, 1}, XToken{Tok::TB, 1}}, {XTokenTerm{Tok::TEOF}}}, {{XTokenTerm{Tok::TA}}}},
         "b",
         "no match, far 1:1"},
        {"XTerm first ends the rule before a matching token item",
         {{{XRule{Rule::RA, 1}}, {XTokenTerm{Tok::TA}}}, {{XTerm{}, XToken{Tok::TA, 0}}}},
         "a",
         "RStart2[RA0[] a1] rest 1 next 3, far 1:2"},
        {"token items in one state choose among tokens",
         {{{XToken{Tok::TA, 1}, XToken{Tok::TB, 1}, XTokenTerm{Tok::TC}}, {XTokenTerm{Tok::TEOF}}}},
         "b",
         "RStart2[b0 <eof>1] rest 2 next 3, far 1:2"},
        {"optional tail: token item or XTerm",
         {{{XToken{Tok::TA, 1}}, {XTokenTerm{Tok::TB}, XTerm{}}}},
         "a c",
         "RStart1[a0] rest 1 next 2, far 1:3"},
        {"optional token through XNext",
         {{{XToken{Tok::TA, 1}, XNext{1}}, {XTokenTerm{Tok::TB}}}},
         "b",
         "RStart1[b0] rest 1 next 2, far 1:2"},
        {"repetition through XRuleAlt ends at the alternative state",
         {{{XRuleAlt{Rule::RA, 0, 1}}, {XTokenTerm{Tok::TEOF}}}, {{XToken{Tok::TA, 1}}, {XTokenTerm{Tok::TB}}}},
         "ab ab",
         "RStart7[RA2[a0 b1] RA5[a3 b4] <eof>6] rest 5 next 8, far 1:6"},
        {"XRuleAlt that succeeds but whose following states fail does not fall back",
         {{{XRuleAlt{Rule::RA, 1, 2}}, {XTokenTerm{Tok::TC}}, {XTokenTerm{Tok::TA}}}, {{XTokenTerm{Tok::TA}}}},
         "a",
         "no match, far 1:2"},
        {"XRuleAlt falls back from the same token and number, farthest kept",
         {{{XRuleAlt{Rule::RA, 1, 2}}, {XTerm{}}, {XToken{Tok::TA, 3}}, {XTokenTerm{Tok::TB}}},
          {{XToken{Tok::TA, 1}}, {XToken{Tok::TB, 2}}, {XTokenTerm{Tok::TC}}}},
         "ab",
         "RStart2[a0 b1] rest 2 next 3, far 1:3"},
        {"XRuleTerm ends the rule with the sub-rule",
         {{{XToken{Tok::TA, 1}}, {XRuleTerm{Rule::RA}}}, {{XToken{Tok::TB, 1}}, {XTokenTerm{Tok::TC}}}},
         "abc",
         "RStart4[a0 RA3[b1 c2]] rest 3 next 5, far 1:4"},
        {"XRuleTerm failure fails the rule",
         {{{XToken{Tok::TA, 1}}, {XRuleTerm{Rule::RA}, XTerm{}}}, {{XToken{Tok::TB, 1}}, {XTokenTerm{Tok::TC}}}},
         "ab",
         "no match, far 1:3"},
        {"XRuleTermAlt success ends the rule",
         {{{XRuleTermAlt{Rule::RA, 1}}, {XTokenTerm{Tok::TB}}}, {{XTokenTerm{Tok::TA}}}},
         "a",
         "RStart2[RA1[a0]] rest 1 next 3, far 1:2"},
        {"XRuleTermAlt failure goes on at the alternative state",
         {{{XRuleTermAlt{Rule::RA, 1}}, {XTokenTerm{Tok::TB}}}, {{XToken{Tok::TB, 1}}, {XTokenTerm{Tok::TC}}}},
         "b d",
         "RStart1[b0] rest 1 next 2, far 1:3"},
        {"failure after a partial fallback keeps the deepest farthest token",
         {{{XRuleAlt{Rule::RA, 1, 1}}, {XToken{Tok::TA, 2}}, {XTokenTerm{Tok::TD}}},
          {{XToken{Tok::TA, 1}}, {XToken{Tok::TB, 2}}, {XTokenTerm{Tok::TC}}}},
         "a b x",
         "no match, far 1:5"},
        {"consuming the last token leaves the farthest token on it",
         {{{XTokenTerm{Tok::TEOF}}}},
         "",
         "RStart1[<eof>0] rest 1 next 2, far 1:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.grammar, c.text), c.want);
    }
}

// After the end-of-input token is consumed no token is left. Moving to any further state then
// stops, and the message names the rule index and the state. Rule index 2 is RB, reached from
// RStart through XRule.
TEST(GrammarInterpreter, RunningOutOfTokensNamesRuleAndState) {
    // Even a state holding only XTerm is not entered after the last token.
    EXPECT_EQ(fatalText([] { run({{{XToken{Tok::TEOF, 1}}, {XTerm{}}}}, ""); }),
              "error in parseWithXGrammarI: ruleIndex = 0, state = 1");
    EXPECT_EQ(fatalText([] { run({{{XRule{Rule::RB, 1}}, {XTerm{}}}, {}, {{XToken{Tok::TEOF, 1}}, {XTerm{}}}}, ""); }),
              "error in parseWithXGrammarI: ruleIndex = 2, state = 1");
}

// Indices are checked only when an item leads to them. The message gives the bad index and the
// size it was checked against: state 5 among 5 states, state -1 among 1, and rule 3, RC, among 1
// rule.
TEST(GrammarInterpreter, BadStateOrRuleFailsWhenReached) {
    // Five states; the item naming state 5 is only taken on 'b'.
    const Grammar grammar = {
        {{XToken{Tok::TA, 1}, XToken{Tok::TB, 5}}, {XTokenTerm{Tok::TEOF}}, {}, {}, {}},
    };
    EXPECT_EQ(run(grammar, "a"), "RStart2[a0 <eof>1] rest 2 next 3, far 1:2");
    EXPECT_EQ(fatalText([&] { run(grammar, "b"); }),
              "Parsing/Base/Parser.parseWithXGrammarI: grammar index out of bounds (5,5)");
    EXPECT_EQ(fatalText([] { run({{{XNext{-1}}}}, "b"); }),
              "Parsing/Base/Parser.parseWithXGrammarI: grammar index out of bounds (-1,1)");
    EXPECT_EQ(fatalText([] { run({{{XRule{Rule::RC, 0}}}}, "b"); }),
              "Parsing/Base/Parser.parseWithXGrammarI: grammar index out of bounds (3,1)");
}

// Clearing each token's prefix makes tokens of the kind `simple` builds. Consuming one through
// XToken or XTokenTerm stops with a pattern-match message naming the function that met it.
TEST(GrammarInterpreter, SimpleTokensCannotBeConsumed) {
    auto strip = [](TToken t) {
        t.prefix.reset();
        return t;
    };
    auto parse = [&](const Grammar& grammar) {
        TokenStream<Tok> tokens = lexTokens<Tok>(isIgnorable, strip, Tok::TEOF, matchers(), U"a");
        makeParser(grammar)(tokens, 0, 0, *tokens.at(0));
    };
    EXPECT_EQ(fatalText([&] { parse({{{XToken{Tok::TA, 0}}}}); }),
              "Parsing/Base/Parser: Non-exhaustive patterns in function matchPartWithMatchedToken");
    EXPECT_EQ(fatalText([&] { parse({{{XTokenTerm{Tok::TA}}}}); }),
              "Parsing/Base/Parser: Non-exhaustive patterns in function endMatchWithMatchedToken");

    // A simple farthest token handed in by the caller is refused as well.
    TokenStream<Tok> tokens = lex("a");
    const TToken farthest = simple(Tok::TA, U"a", 1, 1, 0);
    EXPECT_EQ(fatalText([&] { makeParser({{{XTokenTerm{Tok::TA}}}})(tokens, 0, 0, farthest); }),
              "Parsing/Base/Parser: Non-exhaustive patterns in function endMatchWithMatchedToken");
}

// Positions count kept tokens, so in "x a b c" b is token 2. RA parses b c from there, numbering
// from 0, and leaves rest at 4, the end of input. The farthest token handed in has index 99,
// beyond every token of this stream, and comes back unchanged.
TEST(GrammarInterpreter, StartsAtAGivenPositionAndFarthestToken) {
    TokenStream<Tok> tokens = lex("x a b c");
    const TToken outside = full({}, Tok::TX, U"?", 7, 7, 99);
    const Parser<Tok, Rule> parser = makeParser(workedExample, Rule::RStart).parseRuleNode(Rule::RA);
    const NodeMatchNodeResult<Tok, Rule> r = parser(tokens, 2, 0, outside);
    ASSERT_TRUE(r.node.has_value());
    EXPECT_EQ(dump(*r.node), "RA2[b0 c1]");
    EXPECT_EQ(r.restTokens, 4u);
    EXPECT_EQ(r.farthestToken, outside); // never consumed, so never moved on
}

// ( a ) nested: RStart: RA E; RA: '(' RA ')' | a
const Grammar nested = {
    {{XRule{Rule::RA, 1}}, {XTokenTerm{Tok::TEOF}}},
    {{XToken{Tok::TOpen, 1}, XTokenTerm{Tok::TA}}, {XRule{Rule::RA, 2}}, {XTokenTerm{Tok::TClose}}},
};

// Depth 2 gives "((a))". `nested` reads that as RA taking '(' into state 1, a nested RA, then ')'
// in state 2, with the innermost RA ending on a.
std::string brackets(int depth) {
    return std::string(static_cast<std::size_t>(depth), '(') + "a" + std::string(static_cast<std::size_t>(depth), ')');
}

// Nothing bounds the nesting depth: the interpreter keeps its own stack, so
// a thread stack far too small for one frame per level is enough, for the
// parse and for every walk over the tree it builds.
TEST(GrammarInterpreter, DeepNestingParsesOnASmallStack) {
    const int depth = 20000;
    runOnSmallStack(256 * 1024, [&] {
        // The start rule is level 1 and the innermost RA, holding 'a', level depth + 2.
        const Tree tree = parseTokens<Tok, Rule>(tokenize, makeParser(nested), fromUtf8(brackets(depth)));
        int levels = 1;
        const Tree* node = &tree;
        while (node->isRuleNode()) {
            // A rule node with three children is "( RA )", so the walk follows the middle child.
            // Otherwise it takes child 0: from RStart that is the outer RA, and from the innermost
            // RA it is the token a.
            node = &node->ruleChildren()[node->ruleChildren().size() == 3 ? 1 : 0];
            levels += node->isRuleNode() ? 1 : 0;
        }
        EXPECT_EQ(levels, depth + 2);
        // a follows depth opening brackets, so its column is depth+1.
        EXPECT_EQ(node->tokToken().tokColumn, depth + 1);

        const Tree copy = tree;
        EXPECT_EQ(copy, tree);
        EXPECT_EQ(toUtf8(parseTreeText(copy)), brackets(depth));
        // The counts follow from the text. There are 2·depth+2 tokens: the brackets, a and the end
        // of input. There are depth+2 rule nodes, so 3·depth+4 nodes in all. The root is numbered
        // last in post order, so it gets 3·depth+3. The last stats entry reports depth+3, one more
        // than the rule levels.
        EXPECT_EQ(tokens(false, copy).size(), static_cast<std::size_t>(2 * depth + 2));
        EXPECT_EQ(allNodes(copy).size(), static_cast<std::size_t>(3 * depth + 4));
        EXPECT_EQ(ruleNodes(copy).size(), static_cast<std::size_t>(depth + 2));
        EXPECT_EQ(parseTreeStats(copy).back().statDepth, depth + 3);
        EXPECT_EQ(tree.nodeNumber(), 3 * depth + 3);
    });
}

TEST(GrammarInterpreter, DeepNestingFailsAtTheFarthestToken) {
    const int depth = 20000;
    runOnSmallStack(256 * 1024, [&] {
        // One opening bracket short: the last closing one is one too many.
        const std::string extra = brackets(depth).substr(1);
        // Without the first '(' the text is 2·depth characters long, and the last ')', at char
        // 2·depth, has no partner.
        EXPECT_EQ(fatalText([&] { parseTokens<Tok, Rule>(tokenize, makeParser(nested), fromUtf8(extra)); }),
                  "Line 1, char " + std::to_string(2 * depth) + ": No rule match including this");
        // One closing bracket short: the parse runs out at the end of input.
        const std::string shorter = brackets(depth).substr(0, 2 * depth);
        // The first 2·depth characters keep every '(' but drop one ')'. So the end of input, at
        // char 2·depth+1, is where a ')' was wanted.
        EXPECT_EQ(fatalText([&] { parseTokens<Tok, Rule>(tokenize, makeParser(nested), fromUtf8(shorter)); }),
                  "Line 1, char " + std::to_string(2 * depth + 1) + ": No rule match including this");
        // A wrong token in the middle of the nesting.
        std::string wrong = brackets(depth);
        // Zero-based index depth+3 falls among the closing brackets, which start at depth+1. So
        // the third ')' becomes b, at char depth+4.
        wrong[static_cast<std::size_t>(depth) + 3] = 'b';
        EXPECT_EQ(fatalText([&] { parseTokens<Tok, Rule>(tokenize, makeParser(nested), fromUtf8(wrong)); }),
                  "Line 1, char " + std::to_string(depth + 4) + ": No rule match including this");
    });
}

// A repetition runs in the rule's own loop: on a small stack a long one
// parses, and its items keep their numbers and places.
TEST(GrammarInterpreter, LongRepetitionDoesNotNest) {
    const int items = 50'000;
    std::string text;
    text.reserve(2 * items);
    for (int i = 0; i < items; ++i) {
        text += "a\n";
    }
    // RStart: RA* E; RA: a
    runOnSmallStack(256 * 1024, [&] {
        const Parser<Tok, Rule> parser =
            makeParser({{{XRuleAlt{Rule::RA, 0, 1}}, {XTokenTerm{Tok::TEOF}}}, {{XTokenTerm{Tok::TA}}}});
        const Tree tree = parseTokens<Tok, Rule>(tokenize, parser, fromUtf8(text));
        // The root holds one RA per line plus the end-of-input token, all as direct children,
        // since XRuleAlt loops back to state 0.
        ASSERT_EQ(tree.ruleChildren().size(), static_cast<std::size_t>(items) + 1);
        // Each RA takes two numbers, its a and then itself, so item i, counting from 0, is 2i+1.
        // The end of input is 2·items and the root 2·items+1.
        EXPECT_EQ(tree.nodeNumber(), 2 * items + 1);
        const Tree& last = tree.ruleChildren()[items - 1];
        EXPECT_EQ(last.nodeNumber(), 2 * items - 1);
        // The last a is on line `items`. The end of input follows the final line feed, on line
        // items+1.
        EXPECT_EQ(last.ruleChildren()[0].tokToken().tokLine, items);
        EXPECT_EQ(tree.ruleChildren().back().tokToken().tokLine, items + 1);
    });
}

// Token items are applicable when the given equality holds between the current type and theirs.
// XNext applies whatever the token, so for TC it is found before the later XToken TC. With no
// applicable item the answer is nullptr.
TEST(FindApplicableAlt, TokenItemsMatchTheTypeOthersApplyAtOnce) {
    const std::function<bool(Tok, Tok)> equal = std::equal_to<Tok>();
    const std::vector<XItem<Tok, Rule>> alts = {XToken{Tok::TA, 1}, XTokenTerm{Tok::TB}, XNext{3}, XToken{Tok::TC, 4}};
    EXPECT_EQ(findApplicableAlt(alts, Tok::TA, equal), &alts[0]);
    EXPECT_EQ(findApplicableAlt(alts, Tok::TB, equal), &alts[1]);
    EXPECT_EQ(findApplicableAlt(alts, Tok::TC, equal), &alts[2]);
    const std::vector<XItem<Tok, Rule>> tokensOnly = {XToken{Tok::TA, 1}};
    EXPECT_EQ(findApplicableAlt(tokensOnly, Tok::TB, equal), nullptr);

    // Equality is asked only up to the first applicable item.
    std::vector<std::pair<Tok, Tok>> asked;
    const std::function<bool(Tok, Tok)> recording = [&asked](Tok current, Tok item) {
        asked.emplace_back(current, item);
        return current == item;
    };
    findApplicableAlt(alts, Tok::TB, recording);
    // Equality gets the current token's type first and the item's type second.
    EXPECT_EQ(asked, (std::vector<std::pair<Tok, Tok>>{{Tok::TB, Tok::TA}, {Tok::TB, Tok::TB}}));
}

// ---------------------------------------------------------------------------
// Parse driver

// S: a b E
const Grammar ab = {{{XToken{Tok::TA, 1}}, {XToken{Tok::TB, 2}}, {XTokenTerm{Tok::TEOF}}}};

// The reported place is the farthest token reached: "a b a" fails where the end of input was
// wanted, at char 5. Tokens are read only as the parse needs them. So in "a c $" the syntax error
// at c comes before $ is lexed. In "a $ c", $ is the token needed next, and its lexing error wins.
TEST(ParseDriver, SyntaxErrorsAtTheFarthestToken) {
    struct Case {
        const char* name;
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"empty text", "", "Line 1, char 1: No rule match including this"},
        {"text stops after a final line feed", "a\n", "Line 2, char 1: No rule match including this"},
        {"wrong first token after skipped text", "  # c\n\n  b", "Line 3, char 3: No rule match including this"},
        {"too much text", "a b a", "Line 1, char 5: No rule match including this"},
        {"syntax error before an unmatchable character", "a c $", "Line 1, char 3: No rule match including this"},
        {"unmatchable character before the syntax error", "a $ c", "Line 1, char 3: No token match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fatalText([&] { parseTokens<Tok, Rule>(tokenize, makeParser(ab), fromUtf8(c.text)); }), c.want);
    }
}

// `parseTokens` also takes the tokenizer as a std::function. `parseTokensMaybe` yields the same
// tree on accepted text.
TEST(ParseDriver, ReturnsTheStartRuleTree) {
    const Tree tree = parseTokens(std::function<TokenStream<Tok>(Text)>(
                                      [](Text t) { return tokenize(std::move(t)); }),
                                  makeParser(ab), U"a b");
    EXPECT_EQ(dump(tree), "RStart3[a0 b1 <eof>2]");
    const std::optional<Tree> maybe = parseTokensMaybe<Tok, Rule>(tokenize, makeParser(ab), U"a b");
    ASSERT_TRUE(maybe.has_value());
    EXPECT_EQ(*maybe, tree);
}

// Rejected text yields no tree, rather than the fatal error `parseTokens` reports.
TEST(ParseDriver, MaybeVariantReturnsNothingOnRejectedText) {
    const std::optional<Tree> tree = parseTokensMaybe<Tok, Rule>(tokenize, makeParser(ab), U"b");
    EXPECT_FALSE(tree.has_value());
}

TEST(ParseDriver, SuccessReadsNoTokenBeyondTheLastConsumed) {
    // The start rule stops after 'a'; what follows is never tokenized.
    const Parser<Tok, Rule> parser = makeParser({{{XTokenTerm{Tok::TA}}}});
    EXPECT_EQ(dump(parseTokens<Tok, Rule>(tokenize, parser, U"a $")), "RStart1[a0]");
}

// Skipping every token, end of input included, leaves an empty stream. Both drivers stop with the
// same fatal error; `parseTokensMaybe` does not turn it into an empty result.
TEST(ParseDriver, EmptyTokenListIsAnError) {
    auto skipAll = [](Text text) { return lexTokens<Tok>([](const TToken&) { return true; }, keep, Tok::TEOF, matchers(), text); };
    const std::string want = "Parsing/Base/Parser: parseTokens: Pattern match failure on an empty token list";
    EXPECT_EQ(fatalText([&] { parseTokens<Tok, Rule>(skipAll, makeParser(ab), U"a"); }), want);
    EXPECT_EQ(fatalText([&] { parseTokensMaybe<Tok, Rule>(skipAll, makeParser(ab), U""); }), want);
}

// Only the line and column appear in the message. Type and image play no part, and values such as
// -1 and 0 are printed as they are.
TEST(ParseDriver, ErrorNoRuleMatchWritesOnlyThePosition) {
    EXPECT_EQ(fatalText([] { errorNoRuleMatch(full({}, Tok::TA, U"abc", 12, 5, 3)); }),
              "Line 12, char 5: No rule match including this");
    EXPECT_EQ(fatalText([] { errorNoRuleMatch(simple(Tok::TA, U"", -1, 0, 0)); }),
              "Line -1, char 0: No rule match including this");
}

// `endMatchWithRule` runs the rule parser at a position and turns its result into a list result.
// On success that holds a one-node list, the rest, the farthest token and the next number. From b
// with number 7 it builds b7 c8 RA9 and leaves rest at d, position 3. The farthest token ends on
// d, one past the last consumed.
TEST(ParseDriver, EndMatchWithRule) {
    const Parser<Tok, Rule> bc = makeParser(workedExample).parseRuleNode(Rule::RA);
    TokenStream<Tok> tokens = lex("a b c d");

    const MatchListResult<Tok, Rule> ok = endMatchWithRule(bc, tokens, 1, 7, *tokens.at(1));
    EXPECT_TRUE(matched(ok));
    ASSERT_EQ(nodes(ok).size(), 1u);
    EXPECT_EQ(dump(nodes(ok)[0]), "RA9[b7 c8]");
    EXPECT_EQ(restTokens(ok), 3u);
    EXPECT_EQ(farthestToken(ok).tokImage, U"d");
    EXPECT_EQ(nextNodeNumber(ok), 10);

    // Parsing from a fails at once, yet the failure still reports a farthest token and a non-zero
    // next number.
    const NodeMatchNodeResult<Tok, Rule> failedParse = bc(tokens, 0, 7, *tokens.at(0));
    EXPECT_FALSE(node(failedParse).has_value());
    EXPECT_EQ(farthestToken(failedParse).tokImage, U"a");
    EXPECT_NE(nextNodeNumber(failedParse), 0);

    // On failure the list result is not matched, holds no nodes, and has rest 0 and next number 0.
    // Only the farthest token is carried over.
    const MatchListResult<Tok, Rule> bad = endMatchWithRule(bc, tokens, 0, 7, *tokens.at(0));
    EXPECT_FALSE(matched(bad));
    EXPECT_TRUE(nodes(bad).empty());
    EXPECT_EQ(restTokens(bad), 0u);
    EXPECT_EQ(farthestToken(bad).tokImage, U"a");
    EXPECT_EQ(nextNodeNumber(bad), 0);
}

// On failure the fallback gets the same position and node number, the extra number 77 passed
// through, and the failed attempt's farthest token. That token is d, where c was wanted. The
// fallback's result comes back as is, as the sentinel's 42 and 43 show.
TEST(ParseDriver, EndMatchWithRuleOrAltFallsBackWithTheAttemptsFarthestToken) {
    const Parser<Tok, Rule> bc = makeParser(workedExample).parseRuleNode(Rule::RA);
    TokenStream<Tok> tokens = lex("b d");
    std::string fallbackCall;
    const MatchListResult<Tok, Rule> sentinel{true, {}, 42, full({}, Tok::TX, U"!", 9, 9, 9), 43};
    auto fallback = [&](TokenStream<Tok>&, std::size_t position, int32_t number, int32_t pass, const TToken& far) {
        fallbackCall = std::to_string(position) + " " + std::to_string(number) + " " + std::to_string(pass) + " " +
                       toUtf8(far.tokImage);
        return sentinel;
    };
    const MatchListResult<Tok, Rule> r = endMatchWithRuleOrAlt<Tok, Rule>(fallback, bc, tokens, 0, 5, 77, *tokens.at(0));
    EXPECT_EQ(fallbackCall, "0 5 77 d");
    EXPECT_EQ(r.restTokens, 42u);
    EXPECT_EQ(r.farthestToken, sentinel.farthestToken);
    EXPECT_EQ(r.nextNodeNumber, 43);

    TokenStream<Tok> good = lex("b c");
    fallbackCall.clear();
    // On success the fallback is not called, and the parser's nodes, numbered from 5, are
    // returned.
    const MatchListResult<Tok, Rule> ok = endMatchWithRuleOrAlt<Tok, Rule>(fallback, bc, good, 0, 5, 77, *good.at(0));
    EXPECT_EQ(fallbackCall, "");
    EXPECT_TRUE(ok.matched);
    EXPECT_EQ(dump(ok.nodes.at(0)), "RA7[b5 c6]");
    EXPECT_EQ(ok.restTokens, 2u);
    EXPECT_EQ(ok.nextNodeNumber, 8);
}

} // namespace
} // namespace tarnwick::parsing::base

// The bullet character picked for a list level: what the symbols window is offered, what a pick writes into the
// level, and a cancel that leaves the level alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/lists/BulletSymbol.h"
#include "document/fonts/FontManager.h"
#include "document/lists/AutoList.h"
#include "foundation/FormatRec.h"

namespace {

std::wstring gOfferedFont;
int32_t gOfferedCode = -1;
int32_t gAnswer = 0;
std::wstring gAnswerFont;

// The font name is passed by reference and is overwritten only for a pick. An answer of 0 means
// cancel; any other value is the code of the picked character.
int32_t Chooser(std::wstring& fontName, int32_t code, const std::vector<uint16_t>&, int32_t mode) {
    EXPECT_EQ(1, mode);
    gOfferedFont = fontName;
    gOfferedCode = code;
    if (gAnswer) fontName = gAnswerFont;
    return gAnswer;
}

}  // namespace

TEST(BulletSymbol, APickBecomesTheLevelsOneCharacterInThePickedFontACancelChangesNothing) {
    const int32_t arial = FontManager().GetFontIndex("Arial", kUndefined, false);
    ASSERT_GE(arial, 0);
    // A font whose name no ANSI code page holds goes to the window and comes back by its exact name.
    const std::wstring mincho = L"\xFF2D\xFF33 \x660E\x671D";
    // The wide lookup keeps the full-width and Japanese characters, which a lookup through an ANSI
    // name could lose.
    const int32_t exact = FontManager().GetFontIndexW(mincho, kUndefined, false);
    ASSERT_GE(exact, 0);
    struct Case {
        const char* name;
        std::wstring text;
        int32_t font;
        int32_t answer;
        std::wstring answerFont;
        std::wstring offeredFont;
        int32_t offeredCode;
    };
    const Case cases[] = {
        {"no font, no text: Arial and a space", L"", kUndefined, 0, L"", L"Arial", L' '},
        {"the level's font and first character", L"\x2022x", arial, 0, L"", L"Arial", 0x2022},
        {"a pick in Symbol", L"o", arial, 0xB7, L"Symbol", L"Arial", L'o'},
        {"a pick in a font of an exact name", L"o", arial, 0x2605, mincho, L"Arial", L'o'},
        {"the level's font of an exact name offered", L"\x2605", exact, 0xB7, L"Symbol", mincho, 0x2605},
    };
    for (const Case& c : cases) {
        TListLevel level;
        level.LevelText = c.text;
        // The first row leaves the font property unset, which is what makes the level fall back to
        // Arial; its empty text likewise gives the space.
        if (c.font != kUndefined) level.CharFormat[cpFont] = c.font;
        TShape* const marker = reinterpret_cast<TShape*>(&level);  // only compared, never used
        // A non-null pointer makes both outcomes visible: a cancel must keep it, a pick must set
        // it to null.
        level.PictureBullet = marker;
        gAnswer = c.answer;
        gAnswerFont = c.answerFont;
        const bool picked = ChooseBulletSymbol(level, Chooser);
        EXPECT_EQ(c.offeredFont, gOfferedFont) << c.name;
        EXPECT_EQ(c.offeredCode, gOfferedCode) << c.name;
        EXPECT_EQ(c.answer != 0, picked) << c.name;
        if (!picked) {
            EXPECT_EQ(c.text, level.LevelText) << c.name;
            EXPECT_EQ(marker, level.PictureBullet) << c.name;
            // After a cancel there is no picked character or font, so the checks below do not
            // apply.
            continue;
        }
        EXPECT_EQ(std::wstring(1, static_cast<wchar_t>(c.answer)), level.LevelText) << c.name;
        // The level stores a font index, not a name, so the index is resolved back to the wide
        // name for the comparison.
        EXPECT_EQ(c.answerFont, FontManager().GetFontEntryNameW(level.CharFormat[cpFont])) << c.name;
        EXPECT_EQ(nullptr, level.PictureBullet) << "the picture bullet gives way, " << c.name;
    }
    TListLevel untouched;
    // Without a chooser the call reports that nothing was picked, the same result as a cancel.
    EXPECT_FALSE(ChooseBulletSymbol(untouched, nullptr)) << "no chooser";
}

// Tools > Customize > Sounds as the start-up wires it: the dialog edits the sound manager's choices in place and
// they are written with the options; "Disable All" disables exactly the listed events, a custom sound replaces
// one event (and, for the keystroke, every key), the check box switches the selected event, Cancel and Esc put
// back the choices and the scheme the dialog started with, a damaged scheme asks at once, and a sound that cannot
// be played says so.
#include <windows.h>

#include <commdlg.h>
#include <dlgs.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "StartedProgram.h"
#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/SoundEvents.h"
#include "app/SoundManager.h"
#include "app/Startup.h"
#include "app/WaveSound.h"
#include "commands/CommandManager.h"
#include "commands/state/CommandContext.h"
#include "dialogs/format/ModalDriver.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/Settings.h"
#include "foundation/zip/Compression.h"
#include "framework/FrameworkSettings.h"
#include "framework/application/App.h"

namespace soundsettingswiringtest {

namespace {

using D = TModalDriver;

// Shared by every test in the process, so SetUp empties it; the newest text is last.
std::vector<std::string> gBoxes;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrNo;  // the damaged scheme's question: do not keep its name
}

// What reached the players.
std::vector<size_t> gVoices;
// Stands in for the real player: it keeps the byte count and ignores the samples, so a test can
// count the sounds that got as far as a voice.
std::unique_ptr<TSoundVoice> RecordVoice(const void*, size_t size) {
    gVoices.push_back(size);
    struct TVoice : TSoundVoice {
        bool Playing() override { return true; }
    };
    return std::make_unique<TVoice>();
}
bool HaveDirectSound() {
    return true;
}
bool NoSystemPlay(const void*, uint32_t) {
    return true;
}
void NoBeep(uint32_t) {}

// A RIFF WAVE image of n frames of 8-bit mono silence.
std::string Wave(uint32_t frames) {
    // Appends the value low byte first, as RIFF expects: 400 is 0x190 and becomes the bytes 90 01
    // 00 00.
    auto dword = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
    };
    std::string w = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus one byte a frame. Wave(800) states 836 and is 844
    // bytes long. An odd frame count would also need a padding byte; the callers here pass even
    // ones.
    dword(w, 36 + frames);
    w += "WAVEfmt ";
    dword(w, 16);
    // PCM, one channel. The explicit length is needed because the zero bytes would otherwise end
    // the literal early.
    w += std::string("\x01\x00\x01\x00", 4);
    dword(w, 8000);
    // Bytes per second, equal to the sample rate because a frame is a single byte.
    dword(w, 8000);
    w += std::string("\x01\x00\x08\x00", 4);
    w += "data";
    dword(w, frames);
    // Unsigned 8-bit samples rest at 0x80, so this is silence where zeros would be full
    // deflection.
    return w + std::string(frames, '\x80');
}

// Builds one element: a four-byte size, a zero byte, the name's length in one byte, the name, then
// the data. The size does not count itself: Element("EVENT", "START") states 2 + 5 + 5 = 12 and
// takes 16 bytes. A name must stay under 256 characters to fit its length byte.
std::string Element(const std::string& name, const std::string& data) {
    std::string e;
    const auto size = static_cast<uint32_t>(2 + name.size() + data.size());
    for (int i = 0; i < 4; ++i) e += static_cast<char>(size >> (8 * i));
    e += '\0';
    e += static_cast<char>(name.size());
    return e + name + data;
}

// A scheme with one recording of the named event.
void WriteScheme(const std::string& path, const std::string& event, const std::string& wave) {
    auto packed = DeflateToStream(wave.data(), wave.size());
    const std::string data(static_cast<const char*>(packed->Memory()), static_cast<size_t>(packed->Size()));
    // The inner elements are built first and become the data of "SOUND", so its size covers both.
    // The stream is a temporary and closes at the end of this statement, which leaves the file
    // complete for a load right after the call.
    std::ofstream(path, std::ios::binary) << std::string("\x04\x4C\xE5\xAF", 4)
                                          << Element("SOUND", Element("EVENT", event) + Element("WAVE", data));
}

// The file dialog the named one opened, answered with the path.
D::TStep AnswerFile(const std::string& caption, const std::string& path) {
    // The path is captured by value because the step runs after this function has returned.
    return D::WhenShown(caption, [path](HWND dialog) {
        // Each byte becomes one wide character, so the path has to be plain ASCII.
        const std::wstring wide(path.begin(), path.end());
        // The file name field is an edit box or a combo box depending on the dialog's style, so
        // both control ids are given the text.
        for (int id : {edt1, cmb13}) SendMessageW(dialog, CDM_SETCONTROLTEXT, id, reinterpret_cast<LPARAM>(wide.c_str()));
        // Posted, so that this step returns before the dialog handles OK and closes.
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
}

D::TStep SelectEvent(int32_t event) {
    return [event](HWND d) {
        const TEventDisplayName* names = EventDisplayNames();
        // The position in the name table serves as the list box index, which relies on the list
        // being filled in table order. An id missing from the table gives kEventDisplayNameCount,
        // one past the last item.
        const auto item = std::find_if(names, names + kEventDisplayNameCount,
                                       [event](const TEventDisplayName& n) { return n.id == event; }) - names;
        HWND box = D::Control(d, "EventLstBx");
        SendMessageA(box, LB_SETCURSEL, item, 0);
        // LB_SETCURSEL does not notify the parent, so the selection change is sent by hand;
        // without it the dialog would not learn of the new item.
        SendMessageA(GetParent(box), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(box));
    };
}

// A copy of what the controls show at one moment, because they can no longer be asked once the
// modal dialog has closed.
struct TSeen {
    std::string scheme, custom;
    bool removeEnabled = false, playEnabled = false, clearEnabled = false, enabledChecked = false;
    int items = 0;
};

// Holds a reference, so the TSeen must outlive the Open call that plays the step. A later Read
// into the same object overwrites every field.
D::TStep Read(TSeen& seen) {
    return [&seen](HWND d) {
        char text[MAX_PATH] = {};
        GetWindowTextA(D::Control(d, "SchemeEdt"), text, sizeof text);
        seen.scheme = text;
        GetWindowTextA(D::Control(d, "CustSndEdt"), text, sizeof text);
        seen.custom = text;
        seen.removeEnabled = IsWindowEnabled(D::Control(d, "RmvBtn")) != FALSE;
        seen.playEnabled = IsWindowEnabled(D::Control(d, "PlayBtn")) != FALSE;
        seen.clearEnabled = IsWindowEnabled(D::Control(d, "CustSndClearBtn")) != FALSE;
        seen.enabledChecked = SendMessageA(D::Control(d, "EnableChkBx"), BM_GETCHECK, 0, 0) == BST_CHECKED;
        seen.items = static_cast<int>(SendMessageA(D::Control(d, "EventLstBx"), LB_GETCOUNT, 0, 0));
    };
}

D::TStep Esc() {
    return [](HWND d) { D::PressEscape(d); };
}

class SoundSettingsWiringTest : public apptest::TStartedProgram {
protected:
    SoundSettingsWiringTest() : TStartedProgram(RecordBox) {}
    void SetUp() override {
        TStartedProgram::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so it is checked here
        // before the sound manager is used.
        if (HasFatalFailure()) return;
        gBoxes.clear();
        gVoices.clear();
        ASSERT_NE(nullptr, SoundManager());
        // Assigning through the base type resets the choices alone and leaves the other members of
        // the settings as they are. LoadScheme follows so that the loaded scheme matches the reset
        // file name.
        static_cast<TSoundChoices&>(SoundManager()->settings) = TSoundChoices{};
        SoundManager()->LoadScheme();
        wave_ = folder_ + "key.wav";
        std::ofstream(wave_, std::ios::binary) << Wave(800);
    }
    // Tools > Customize > Sounds, played by the steps.
    void Open(std::vector<D::TStep> steps) {
        InvalidateCommandContext();
        ASSERT_TRUE(CommandManager().IsCommandEnabled(kCmdSoundSettings));
        // The driver has to exist before the command runs, since ExecuteCommand does not come back
        // until the modal dialog is closed.
        D driver("Sounds", std::move(steps));
        CommandManager().ExecuteCommand(kCmdSoundSettings);
        EXPECT_TRUE(driver.Finished());
    }
    // A reference to the manager's own settings, so a test that writes through it changes what the
    // dialog will start with.
    static TSoundChoices& Choices() { return SoundManager()->settings; }
    // The choices as the options write them and a later start reads them.
    TSoundSettings StoredAndReadBack() {
        const std::string ini = folder_ + "Velmoran.ini";
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(OptionsHolder().SaveOptionsToIni(Options(), ini));
        TIniFile store(ini, false);
        // Filled from the file alone, so a match with the manager's choices shows that they were
        // really written.
        TSoundSettings read;
        read.Load(store);
        return read;
    }

    // The hooks are filled by position, so their order must follow the struct's. As a member, the
    // scope is in place before SetUp loads a scheme and lasts until the fixture is destroyed.
    TSeamScope<TSoundTestHooks> hooks_{{RecordVoice, HaveDirectSound, NoSystemPlay, NoBeep, nullptr}};
    std::string wave_;
};

}  // namespace

TEST_F(SoundSettingsWiringTest, DisableAllTakesExactlyTheListedEventsCancelAndEscPutThemBack) {
    // Kept in table order, because the vector comparisons below are sensitive to order as well as
    // content.
    std::vector<int32_t> listed;
    for (int i = 0; i < kEventDisplayNameCount; ++i) listed.push_back(EventDisplayNames()[i].id);

    TSeen seen;
    Open({Read(seen), D::ClickOn("Di&sable All"), D::ClickOn("Cancel")});
    EXPECT_EQ(kEventDisplayNameCount, seen.items);
    EXPECT_EQ("(None)", seen.scheme);
    EXPECT_FALSE(seen.removeEnabled);
    EXPECT_TRUE(seen.enabledChecked);
    EXPECT_EQ(TSoundChoices{}, Choices()) << "Cancel";

    Open({D::ClickOn("Di&sable All"), Esc()});
    EXPECT_EQ(TSoundChoices{}, Choices()) << "Esc";

    Open({D::ClickOn("Di&sable All"), Read(seen), D::ClickOn("OK")});
    EXPECT_FALSE(seen.enabledChecked);
    EXPECT_EQ(listed, Choices().DisabledEvents);
    EXPECT_FALSE(SoundManager()->TypingSoundsOn());
    EXPECT_FALSE(SoundManager()->settings.IsDisabled(12100)) << "a key event that is not listed";
    EXPECT_EQ(listed, StoredAndReadBack().DisabledEvents);

    // The ini file still holds the full list from the previous save, so reading back an empty one
    // shows that the old entries are taken out.
    Open({D::ClickOn("Enable &All"), D::ClickOn("OK")});
    EXPECT_TRUE(Choices().DisabledEvents.empty());
    EXPECT_TRUE(StoredAndReadBack().DisabledEvents.empty());
}

TEST_F(SoundSettingsWiringTest, ACustomSoundReplacesItsEventAndTheCheckBoxSwitchesIt) {
    TSeen before, after, cleared;
    // Browse is posted because it opens a second modal dialog: a click that waited for its handler
    // would keep AnswerFile from being reached. Play comes before the Enabled click, which
    // switches the event off.
    Open({SelectEvent(seTypeDefaultKey), Read(before), D::PostClickOn("Br&owse..."),
          AnswerFile("Choose Sound File", wave_), Read(after), D::ClickOn("&Play"), D::ClickOn("&Enabled"),
          D::ClickOn("OK")});
    EXPECT_EQ("", before.custom);
    EXPECT_FALSE(before.clearEnabled);
    EXPECT_FALSE(before.playEnabled) << "no scheme, no custom sound";
    EXPECT_EQ(wave_, after.custom);
    EXPECT_TRUE(after.clearEnabled);
    EXPECT_TRUE(after.playEnabled);
    EXPECT_EQ(1u, gVoices.size()) << "Play";
    EXPECT_EQ(std::vector<std::string>{}, gBoxes);
    const std::vector<std::pair<std::string, int32_t>> overrides{{wave_, seTypeDefaultKey}};
    EXPECT_EQ(overrides, Choices().Overrides);
    EXPECT_EQ(wave_, SoundManager()->settings.GetOverride(12100)) << "every key plays the keystroke's sound";
    EXPECT_EQ(std::vector<int32_t>{seTypeDefaultKey}, Choices().DisabledEvents);
    const TSoundSettings stored = StoredAndReadBack();
    EXPECT_EQ(overrides, stored.Overrides);
    EXPECT_EQ(std::vector<int32_t>{seTypeDefaultKey}, stored.DisabledEvents);

    // The custom sound shows only on its own item; Clear takes it away, the check box switches the event back on.
    TSeen other;
    // Clear and Enabled act on the selected item, so the keystroke is selected again after the
    // look at seDelete. The first run left it disabled, so this one click turns it on.
    Open({SelectEvent(seDelete), Read(other), SelectEvent(seTypeDefaultKey), D::ClickOn("C&lear"),
          D::ClickOn("&Enabled"), Read(cleared), D::ClickOn("OK")});
    EXPECT_EQ("", other.custom);
    EXPECT_EQ("", cleared.custom);
    EXPECT_TRUE(cleared.enabledChecked);
    EXPECT_TRUE(Choices().Overrides.empty());
    EXPECT_TRUE(Choices().DisabledEvents.empty());
}

TEST_F(SoundSettingsWiringTest, ADamagedSchemeAsksAtOnceAndCancelReloadsTheFormerScheme) {
    const std::string good = folder_ + "Good.vsn", damaged = folder_ + "Damaged.vsn";
    WriteScheme(good, "START", Wave(400));
    std::ofstream(damaged, std::ios::binary) << "not a scheme at all";
    // Setting the name loads nothing by itself, hence the explicit LoadScheme.
    Choices().SchemeFileName = good;
    SoundManager()->LoadScheme();
    // Fatal, because the later check that Cancel brought the recording back means nothing unless
    // it was loaded to begin with.
    ASSERT_TRUE(SoundManager()->SchemeHasSample(seStart));

    TSeen shown, afterDamaged;
    // No event is selected first, so Play acts on the item the dialog opens with.
    Open({Read(shown), D::ClickOn("&Play"), D::PostClickOn("&Browse..."), AnswerFile("Choose Sound Scheme", damaged),
          Read(afterDamaged), D::ClickOn("Cancel")});
    EXPECT_EQ("Good.vsn", shown.scheme);
    EXPECT_TRUE(shown.removeEnabled);
    EXPECT_TRUE(shown.playEnabled) << "the first event, program start, has the scheme's recording";
    EXPECT_EQ(1u, gVoices.size());
    // Fatal, since back() on an empty vector is undefined.
    ASSERT_FALSE(gBoxes.empty());
    // The search text starts at the file name, so the folder in front of it does not matter.
    EXPECT_NE(std::string::npos, gBoxes.back().find("Damaged.vsn\" is corrupted")) << gBoxes.back();
    EXPECT_EQ("(None)", afterDamaged.scheme) << "No: the name is not kept";
    EXPECT_FALSE(afterDamaged.removeEnabled);
    EXPECT_EQ(good, Choices().SchemeFileName);
    EXPECT_TRUE(SoundManager()->SchemeHasSample(seStart)) << "the former scheme loaded again";

    Open({D::ClickOn("&Remove"), D::ClickOn("OK")});
    EXPECT_EQ("", Choices().SchemeFileName);
    EXPECT_FALSE(SoundManager()->SchemeHasSample(seStart));
    EXPECT_EQ("", StoredAndReadBack().SchemeFileName);
}

TEST_F(SoundSettingsWiringTest, ASoundThatCannotBePlayedSaysSo) {
    // The file is not created, yet Play is still enabled: an override's name is enough for that,
    // and the failure shows only when the sound is played.
    Choices().Overrides = {{folder_ + "gone.wav", seStart}};
    TSeen seen;
    Open({SelectEvent(seStart), Read(seen), D::ClickOn("&Play"), D::ClickOn("OK")});
    EXPECT_TRUE(seen.playEnabled);
    EXPECT_EQ(std::vector<std::string>{"Unable to play sound."}, gBoxes);
    // The attempt ended before a voice was asked for, so the message does not come from the
    // recording player.
    EXPECT_TRUE(gVoices.empty());
}

}  // namespace soundsettingswiringtest

// The cipher against vectors computed independently, and encrypted documents through the open and save frames:
// passwords, the check block, damaged files.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FormatsTestSupport.h"
#include "RtfWriterSupport.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "formats/DocDialogs.h"
#include "formats/DocFormat.h"
#include "formats/encrypted/EncryptedDocument.h"
#include "foundation/streams/EncryptionManager.h"
#include "foundation/runtime/Memory.h"
#include "foundation/Mutate.h"
#include "foundation/program/Resources.h"

using namespace formatstest;

namespace {

// All fixtures of this file come from the ENCFIX resources: SAMPLE, a whole encrypted file, and
// VECTORS, the list of named byte strings that Vectors parses.
std::string Resource(const char* name) {
    return formatstest::ResourceBytes(name, "ENCFIX");
}

std::string FromHex(const std::string& hex) {
    std::string out;
    // Two digits make one byte, so "4A0B" gives 0x4A and 0x0B. The bound i + 1 drops a last odd
    // digit instead of reading past the end. Text that is not hex makes std::stoi throw, which
    // fails the test that asked.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

std::string Str(const TCipherBlock& b) {
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// Parses the VECTORS resource into raw bytes by name. An entry is a name and its hex digits parted
// by white space, so a value cannot be empty: the next name would be taken for its digits. Looking
// up a name that isn't there with [] gives an empty string, not an error.
std::map<std::string, std::string> Vectors() {
    std::map<std::string, std::string> v;
    std::istringstream in(Resource("VECTORS"));
    std::string name, hex;
    while (in >> name) {
        if (name[0] == '#') {
            // Only the first word of the comment line is in name. The rest has to be read away
            // here, or its words would be taken for names and values; hex serves merely as the
            // buffer.
            std::getline(in, hex);
            continue;
        }
        in >> hex;
        v[name] = FromHex(hex);
    }
    return v;
}

// The password dialog answered from a list; each call recorded.
struct TPasswordAnswers {
    static inline std::vector<std::string> typed;  // consumed front first; empty: Cancel
    static inline int asked = 0;
    static inline std::string remembered;  // plain; protected when handed out
    // Static, like the lists, since it is handed over as a plain function with no object behind
    // it. The count goes up before the list is looked at, so a cancelled dialog counts as asked
    // too.
    static bool Ask(const std::string&, std::string& password) {
        ++asked;
        if (typed.empty()) return false;
        password = typed.front();
        typed.erase(typed.begin());
        return true;
    }
    // The caller expects the protected form, the same that TDoc::Password holds, so the plain text
    // is protected at the moment of asking. Empty stands for nothing remembered.
    static std::string Remembered(const std::string&) {
        return remembered.empty() ? std::string() : GetEncryptionManager().ProtectString(remembered);
    }
};

// Installs the two answers as the dialog services and fills the static lists they draw on. The
// lists belong to no single scope: a second scope made while the first still lives replaces its
// answers and sets its count back to 0, and no destructor restores them. Read asked before making
// another one.
class TPasswordScope {
public:
    explicit TPasswordScope(std::vector<std::string> typed, std::string remembered = {})
        : scope_(Services()) {
        TPasswordAnswers::typed = std::move(typed);
        TPasswordAnswers::asked = 0;
        TPasswordAnswers::remembered = std::move(remembered);
    }

private:
    static TDocDialogServices Services() {
        TDocDialogServices s;
        s.askOpenPassword = TPasswordAnswers::Ask;
        s.rememberedPassword = TPasswordAnswers::Remembered;
        return s;
    }
    TSeamScope<TDocDialogServices> scope_;
};

// Names the encrypted format outright. The way through kFormatDetect is covered by
// SampleFileIsReproducedAndDeciphered.
bool OpenEncrypted(TDoc& doc, const std::string& path) {
    TDocOpeningOptions options;
    options.FileName = path;
    options.FormatId = ffEncrypted;
    return doc.Open(options);
}

using rtftest::MainText;

// The text goes into the RTF source as it is, so a brace or backslash in it would be read as RTF.
// EXPECT is used because the ASSERT macros return without a value, which a function with a result
// cannot do.
std::unique_ptr<TDoc> DocWithText(const std::string& text) {
    auto read = rtftest::ReadRtfText("{\\rtf1\\ansi " + text + "\\par}");
    EXPECT_TRUE(read.Ok);
    return std::move(read.Doc);
}

// Gives the document its path and password, then saves its whole range as the encrypted format.
// The result is that of TDoc::Save: the tests take 0 as success, and
// SaveWithoutPasswordWritesNothing gets 2.
uint8_t SaveEncrypted(TDoc& doc, const std::string& path, const std::string& password) {
    doc.FileName = path;
    // The document holds its password in protected form, so the plain one must not be assigned
    // directly.
    doc.Password = GetEncryptionManager().ProtectString(password);
    doc.SetModified(true);
    TDocSavingOptions options;
    options.FormatId = ffEncrypted;
    doc.GetWholeRange(options.Range);
    return doc.Save(options);
}

// The bytes on disk, undeciphered. They are copied into a string because the TMemory block ends
// with this function.
std::string EncryptedFileBytes(const std::string& path) {
    TMemory m;
    m.LoadFromFile(path);
    return std::string(reinterpret_cast<const char*>(m.Data()), m.Length());
}

}  // namespace

// Built from the cipher's single keystream step alone: the fixed key, 16 zero bytes, 160 rounds each feeding the
// slot it is about to replace.
TEST(EncryptionCipher, HashOfNothingIsTheExtraRoundsFromZeroBytes) {
    const uint8_t fixedKey[16] = {0x7A, 0x41, 0xC0, 0x9E, 0x3D, 0x58, 0xB2, 0x6F,
                                  0x14, 0xE7, 0xA0, 0xD9, 0x3C, 0x5B, 0x8E, 0x21};
    TPC1State s;
    std::memcpy(s.Key, fixedKey, 16);
    uint8_t out[16] = {};
    for (int round = 0; round < 160; ++round) {
        // The old byte must be taken before the next line overwrites the slot, since it is what
        // feeds the key. In rounds 0 to 15 it is 0 and the xor changes nothing; round 16 is the
        // first to feed back a byte made here, that of round 0. The 160 rounds replace each of the
        // 16 slots ten times.
        const uint8_t d = out[round % 16];
        out[round % 16] = PC1CipherByte(s, 0);
        for (uint8_t& k : s.Key) k ^= d;
    }
    const TCipherBlock h = GetEncryptionManager().Hash(nullptr, 0);
    EXPECT_EQ(Str(h), std::string(reinterpret_cast<const char*>(out), 16));
    // The loop above shares PC1CipherByte with the manager, so a mistake in that function would
    // show on both sides. The stored vector does not depend on it.
    EXPECT_EQ(Str(h), Vectors()["hash_empty"]);
}

TEST(EncryptionCipher, HashAndKeyDerivationMatchTheVectors) {
    auto v = Vectors();
    TEncryptionManager& m = GetEncryptionManager();
    // Has to be a copy: a reference would compare the state with itself at the end.
    const TPC1State before = m.StateA();
    struct {
        const char* name;
        std::string input;
    } cases[] = {{"hash_abc", "abc"}, {"hash_zeros16", std::string(16, '\0')}};
    for (const auto& c : cases)
        EXPECT_EQ(Str(m.Hash(c.input.data(), static_cast<int32_t>(c.input.size()))), v[c.name]) << c.name;
    EXPECT_EQ(Str(m.PasswordKey("secret", false)), v["password_key_secret"]);
    // The hash borrows state A and gives it back.
    EXPECT_EQ(std::memcmp(&before, &m.StateA(), sizeof before), 0);
}

TEST(EncryptionCipher, TwoLayerStreamMatchesTheVectorsBothWays) {
    auto v = Vectors();
    const std::string plain = v["stream_plain"], cipher = v["stream_cipher"];
    // Also guards against missing vectors. With both names absent the loops would run over nothing
    // and two empty strings would compare equal.
    ASSERT_EQ(plain.size(), 40u);
    // Each layer on its own with PC1: state A on the plain bytes, state B on A's output.
    TPC1State a, b;
    // Layer A gets the key bytes 0 to 15 and layer B 100 to 115, so swapped layers would not go
    // unnoticed.
    for (int i = 0; i < 16; ++i) a.Key[i] = static_cast<uint8_t>(i), b.Key[i] = static_cast<uint8_t>(100 + i);
    std::string mid, out;
    for (char p : plain) {
        mid += static_cast<char>(PC1CipherByte(a, static_cast<uint8_t>(p)));
        // Each layer's key is fed with the byte that went into that layer, not the one that came
        // out. That is why B is fed from mid below, and why running all of A before B gives the
        // same result as going byte by byte.
        for (uint8_t& k : a.Key) k ^= static_cast<uint8_t>(p);
    }
    for (char p : mid) {
        out += static_cast<char>(PC1CipherByte(b, static_cast<uint8_t>(p)));
        for (uint8_t& k : b.Key) k ^= static_cast<uint8_t>(p);
    }
    EXPECT_EQ(out, cipher);
}

// The manager's own buffers against the sample file: with the sample's pool and password it writes the very
// bytes the script wrote, and reading them back passes the check block.
TEST(EncryptionCipher, SampleFileIsReproducedAndDeciphered) {
    auto v = Vectors();
    const std::string sample = Resource("SAMPLE");
    const std::string rtf = v["sample_rtf"], password = v["sample_password"];
    // A manager of its own, so that the fixed pool does not replace the random one of the shared
    // manager.
    TEncryptionManager m;
    std::array<uint8_t, TEncryptionManager::kPoolSize> pool;
    // The copy takes the full pool size, so the sample_pool vector must hold at least that many
    // bytes.
    std::memcpy(pool.data(), v["sample_pool"].data(), pool.size());
    m.SetPoolForTest(pool);
    std::string file(kEncryptedHeaderSize, '\0');
    // Comes before any EncryptBuffer: it fills the header and sets up the keys from the password
    // and the pool. With the pool fixed, the header comes out the same on every run.
    m.BeginEncryption(reinterpret_cast<uint8_t*>(file.data()), password, false);
    std::string body = rtf;
    m.EncryptBuffer(reinterpret_cast<uint8_t*>(body.data()), static_cast<int32_t>(body.size()));
    // The check block is the hash of the checksum as it stands after the body, so it is taken
    // before the block itself goes through the stream. Hash can be called in the middle of the
    // stream because it puts state A back.
    TCipherBlock check = m.Hash(m.Checksum().data(), 16);
    m.EncryptBuffer(check.data(), 16);
    file += body + Str(check);
    EXPECT_EQ(file, sample);

    // Opened as the encrypted format, and found by its signature.
    TTempFile cod(sample, ".cod");
    // The second round leaves the format open, and Open must write the one it found back into the
    // options. The first shows that naming the format leads to the same document.
    for (int32_t id : {static_cast<int32_t>(ffEncrypted), static_cast<int32_t>(kFormatDetect)}) {
        TDoc doc(true);
        TPasswordScope answers({password});
        TDocOpeningOptions options;
        options.FileName = cod.Path();
        options.FormatId = id;
        ASSERT_TRUE(doc.Open(options)) << id;
        EXPECT_EQ(options.FormatId, ffEncrypted);
        // Only the first 34 characters, the length of the sentence, are compared, because MainText
        // adds a mark for the end of the paragraph.
        EXPECT_EQ(MainText(doc).substr(0, 34), "Secret plans for the garden party.");
        EXPECT_EQ(GetEncryptionManager().UnprotectString(doc.Password), password);
    }
}

TEST(EncryptionCipher, PiecesOfAnySizeGiveTheSameStream) {
    std::string plain(10000, '\0');
    // The shifted term changes the pattern every 128 bytes. Without it the text would repeat after
    // 256 bytes, and a stream that slipped by such a distance could pass unseen.
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(i * 131 + (i >> 7));
    // Runs the whole input through a new manager in steps of the given size, and returns the text
    // together with the checksum. The same session key each time makes the runs start alike. The
    // last step may be short: 10000 bytes in steps of 4096 end with one of 1808.
    auto run = [&](size_t piece, bool decrypt, const std::string& input) {
        TEncryptionManager m;
        m.SetSessionKey(TCipherBlock{1, 2, 3});
        std::string s = input;
        for (size_t at = 0; at < s.size(); at += piece) {
            const int32_t n = static_cast<int32_t>(std::min(piece, s.size() - at));
            auto* p = reinterpret_cast<uint8_t*>(s.data() + at);
            decrypt ? m.DecryptBuffer(p, n) : m.EncryptBuffer(p, n);
        }
        return std::make_pair(s, Str(m.Checksum()));
    };
    const auto whole = run(plain.size(), false, plain);
    // Rules out a cipher that does nothing, for which all the comparisons below would hold as
    // well.
    EXPECT_NE(whole.first, plain);
    for (size_t piece : {size_t(1), size_t(7), size_t(4096)}) {
        EXPECT_EQ(run(piece, false, plain), whole) << piece;
        const auto back = run(piece, true, whole.first);
        EXPECT_EQ(back.first, plain) << piece;
        EXPECT_EQ(back.second, whole.second) << piece;  // the same checksum on both sides
    }
}

TEST(EncryptionManager, ProtectedStringsComeBackAndHideTheText) {
    TEncryptionManager& m = GetEncryptionManager();
    // The lengths are given where they matter: the third string has a zero byte inside, which must
    // neither end it nor get lost. The empty string must pass through too.
    for (const std::string s : {std::string(), std::string("a"), std::string("p\xE4ssw\0rd", 8), std::string(300, 'x')}) {
        const std::string p = m.ProtectString(s);
        EXPECT_EQ(p.size(), s.size());
        // A very short string may come out equal to its plain text by chance, for one byte about
        // once in 256, so only longer ones are held to this.
        if (s.size() > 4) EXPECT_NE(p, s);
        EXPECT_EQ(m.UnprotectString(p), s);
    }
}

// The pool starts from the system's random generator, so two managers never share key blocks, and user input
// changes it further.
TEST(EncryptionManager, PoolIsSeededAndFedByInput) {
    TEncryptionManager one, two;
    EXPECT_NE(one.Pool(), two.Pool());
    // A copy of the pool as it is now, to compare with after the input below has been mixed in.
    const auto before = one.Pool();
    for (int i = 0; i < 40; ++i) one.AddEntropy(static_cast<uint8_t>(i * 7));
    EXPECT_EQ(one.EntropyCount(), 40u);
    EXPECT_NE(one.Pool(), before);
}

// ---- through the frames

TEST(EncryptedDocument, SavedDocumentReopensWithItsPassword) {
    TTempFile cod("", ".cod");
    auto owned = DocWithText("Private minutes of the board");
    TDoc& doc = *owned;
    ASSERT_EQ(SaveEncrypted(doc, cod.Path(), "open sesame"), 0);
    const std::string bytes = EncryptedFileBytes(cod.Path());
    // Stops here if the file holds no more than a header, since the searches below would then
    // prove nothing about the body.
    ASSERT_GT(bytes.size(), 58u);
    // The signature stays readable because detection goes by it, while neither the RTF opening nor
    // the text may appear anywhere in the file.
    EXPECT_EQ(bytes.substr(0, 10), "987D Divar");
    EXPECT_EQ(bytes.find("{\\rtf"), std::string::npos);
    EXPECT_EQ(bytes.find("Private"), std::string::npos);

    TDoc back(true);
    TPasswordScope answers({"open sesame"});
    ASSERT_TRUE(OpenEncrypted(back, cod.Path()));
    EXPECT_EQ(TPasswordAnswers::asked, 1);
    // Both documents are written out as RTF, so a lost format shows as well as lost text.
    EXPECT_EQ(rtftest::WriteRtfText(back), rtftest::WriteRtfText(doc));
    // Saved again, with the password it kept.
    ASSERT_EQ(SaveEncrypted(back, cod.Path(), "open sesame"), 0);
    back.CloseFile();
    TDoc third(true);
    TPasswordScope again({"open sesame"});
    TMessageCapture messages(mrNo);
    // A failed open prints the first message the frame showed, if there was one.
    ASSERT_TRUE(OpenEncrypted(third, cod.Path())) << (messages.Texts().empty() ? "" : messages.Texts()[0]);
    EXPECT_EQ(MainText(third).substr(0, 28), "Private minutes of the board");
}

// The header's room is left plain even when the first flush holds far more than the header.
TEST(EncryptedDocument, FirstFlushLeavesTheHeaderPlain) {
    TTempFile cod("", ".cod");
    auto owned = DocWithText(std::string(50000, 'q'));
    TDoc& doc = *owned;
    ASSERT_EQ(SaveEncrypted(doc, cod.Path(), "pw"), 0);
    const std::string bytes = EncryptedFileBytes(cod.Path());
    TEncryptionManager m;
    // Takes the header and the password only; the bytes after the header are then deciphered in
    // place. Had the save sent the header through the cipher too, the stream would be out of step
    // and the body would not begin with the RTF opening.
    m.BeginDecryption(reinterpret_cast<const uint8_t*>(bytes.data()), "pw");
    std::string body = bytes.substr(kEncryptedHeaderSize);
    // The last 16 bytes are the check block, not part of the RTF, so they are left out.
    m.DecryptBuffer(reinterpret_cast<uint8_t*>(body.data()), static_cast<int32_t>(body.size()) - 16);
    EXPECT_EQ(body.substr(0, 6), "{\\rtf1");
    EXPECT_NE(body.find(std::string(1000, 'q')), std::string::npos);
}

TEST(EncryptedDocument, WrongPasswordAsksAgainOrGivesUp) {
    TTempFile cod("", ".cod");
    auto owned = DocWithText("text");
    TDoc& doc = *owned;
    ASSERT_EQ(SaveEncrypted(doc, cod.Path(), "right"), 0);
    const std::string question =
        "Incorrect password. Would you like to try opening this encrypted document with another password?";
    // What the user types, what is remembered and how the question is answered, against whether
    // the file opens, how often the dialog came and how often the question. In the first row
    // "right" stays in the list, so a frame that went on after No would open the file and fail the
    // row. In the last row the answer is No: if a stale remembered password raised the question,
    // the document would not open.
    struct {
        const char* name;
        std::vector<std::string> typed;
        std::string remembered;
        int answer;
        bool opens;
        int asked;
        int questions;
    } cases[] = {
        {"wrong, then No", {"wrong", "right"}, "", mrNo, false, 1, 1},
        {"wrong, then Yes and right", {"wrong", "right"}, "", mrYes, true, 2, 1},
        {"cancelled", {}, "", mrYes, false, 1, 0},
        {"remembered right", {}, "right", mrNo, true, 0, 0},
        {"remembered wrong is dropped silently", {"right"}, "stale", mrNo, true, 1, 0},
    };
    for (const auto& c : cases) {
        TDoc back(true);
        TPasswordScope answers(c.typed, c.remembered);
        TMessageCapture messages(c.answer);
        EXPECT_EQ(OpenEncrypted(back, cod.Path()), c.opens) << c.name;
        EXPECT_EQ(TPasswordAnswers::asked, c.asked) << c.name;
        EXPECT_EQ(static_cast<int>(messages.Texts().size()), c.questions) << c.name;
        for (const auto& text : messages.Texts()) EXPECT_EQ(text, question) << c.name;
        if (c.opens) EXPECT_EQ(MainText(back).substr(0, 4), "text") << c.name;
    }
}

// Damaged files: any change fails the check (the question is answered No), none crashes.
TEST(EncryptedDocument, MutatedFilesFailTheCheck) {
    const std::string sample = Resource("SAMPLE");
    const std::string password = Vectors()["sample_password"];
    int changed = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // The seed alone decides the damage, so a seed printed by a failure brings the same bytes
        // back.
        TMutator mutator(seed);
        const std::string bad = mutator.Mutate(sample);
        TTempFile cod(bad, ".cod");
        TDoc doc(true);
        TPasswordScope answers({password});
        // No ends the attempt after the one typed password. Yes would ask again, find the list
        // empty and cancel.
        TMessageCapture messages(mrNo);
        const bool opened = OpenEncrypted(doc, cod.Path());
        // A mutation may leave the bytes as they were, and such a file rightly opens, so only real
        // changes count.
        if (bad != sample) {
            ++changed;
            EXPECT_FALSE(opened) << seed;
        }
    }
    // Keeps the test from passing on nothing: at least 31 of the 40 seeds must have changed the
    // file.
    EXPECT_GT(changed, 30);
}

TEST(EncryptedDocument, SaveWithoutPasswordWritesNothing) {
    TTempFile cod("old contents", ".cod");
    TDoc doc(true);
    doc.SetUpNewDocument();
    doc.FileName = cod.Path();
    TDocSavingOptions options;
    options.FormatId = ffEncrypted;
    doc.GetWholeRange(options.Range);
    TMessageCapture messages(mrOK);
    // No password was set on the document. The save has to give up before it touches the target,
    // which is why the old contents are still expected below.
    EXPECT_EQ(doc.Save(options), 2);
    EXPECT_EQ(EncryptedFileBytes(cod.Path()), "old contents");
}

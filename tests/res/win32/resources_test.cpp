// The resources compiled into tobrin.exe, read back as Windows reads them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "bridge/dispatcher.h"
#include "res/resource.h"

namespace {

// A dialog template (DLGTEMPLATEEX) and its items, as far as the program
// relies on them.
struct DialogItem {
  // In both structs the order of the fields is not the order in the resource, where the extended
  // style comes before the style; Dialog assigns them one by one.
  DWORD style, exStyle;
  short x, y, cx, cy;
  DWORD id;
  // Stays 0 when the template names the class by a string instead of an ordinal.
  WORD classAtom;
  std::wstring text;
  // Set when the caption is an ordinal, and text is then empty; stays 0 for a caption that is a
  // string.
  WORD textOrdinal = 0;
};

// What Dialog returns: all zero and without items when the resource is not there.
struct DialogTemplate {
  DWORD style, exStyle;
  short x, y, cx, cy;
  std::wstring title;
  WORD pointSize, weight;
  BYTE italic, charset;
  std::wstring typeface;
  std::vector<DialogItem> items;
};

// Walks a packed resource from front to back. It knows where the block starts but not where it
// ends, so callers must ask only for what the format says is there.
class Reader {
 public:
  explicit Reader(const BYTE* p) : m_start(p), m_p(p) {}
  template <class T>
  T Get() {
    T value;
    // Copied, not read through a cast pointer, because a field can stand at an address unfit for
    // its type: the first icon entry starts at byte 6 and its DWORD at byte 14.
    std::memcpy(&value, m_p, sizeof value);
    m_p += sizeof value;
    return value;
  }
  // A string or an ordinal (0xFFFF, then the number).
  std::wstring Text(WORD* ordinal = nullptr) {
    // An ordinal takes two words and has no terminating zero, so it must be told apart before the
    // string loop runs.
    if (Peek() == 0xFFFF) {
      Get<WORD>();
      const WORD number = Get<WORD>();
      if (ordinal) *ordinal = number;
      return {};
    }
    std::wstring s;
    // The ending zero is consumed but not added, so the next read starts right after it; an empty
    // string still takes one word.
    for (WORD c; (c = Get<WORD>()) != 0;) s += static_cast<wchar_t>(c);
    return s;
  }
  // Counts from the start of the block, not from the memory address, as the format does: offset 30
  // moves on to 32, and offset 32 stays.
  void AlignDword() {
    while ((m_p - m_start) % 4) ++m_p;
  }
  WORD Peek() const {
    WORD w;
    std::memcpy(&w, m_p, 2);
    return w;
  }
  void Skip(std::size_t n) { m_p += n; }

 private:
  const BYTE* m_start;
  const BYTE* m_p;
};

class ResourcesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Loaded as data, the program's code does not run and its imports are not resolved; only its
    // resources can be reached.
    s_module = LoadLibraryExW(TOBRIN_EXE_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }

  // A fatal failure here keeps the test's body from running, so no test looks for resources in a
  // null module.
  void SetUp() override { ASSERT_NE(s_module, nullptr) << "cannot load " << TOBRIN_EXE_PATH; }

  // Returns a copy of the resource's bytes, empty when it is not found. Language 0 leaves the
  // choice of language to Windows. The two find functions take type and name in opposite order.
  static std::vector<BYTE> Resource(LPCWSTR type, LPCWSTR name, WORD language = 0) {
    HRSRC found = language ? FindResourceExW(s_module, type, name, language)
                           : FindResourceW(s_module, name, type);
    if (!found) return {};
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(s_module, found)));
    return std::vector<BYTE>(data, data + SizeofResource(s_module, found));
  }

  // Reads the header and then the items strictly in the order of the format, since each read moves
  // the reader on. The font fields are read without a condition, so the template must have a font,
  // which the format ties to its DS_SETFONT style.
  static DialogTemplate Dialog(UINT id, WORD language = 0) {
    const std::vector<BYTE> bytes = Resource(RT_DIALOG, MAKEINTRESOURCEW(id), language);
    DialogTemplate t{};
    // A missing dialog comes back zeroed, so the caller's checks on style and item count fail and
    // nothing is read from an empty buffer.
    if (bytes.empty()) return t;
    Reader r(bytes.data());
    EXPECT_EQ(r.Get<WORD>(), 1);       // version
    EXPECT_EQ(r.Get<WORD>(), 0xFFFF);  // extended template
    r.Get<DWORD>();                    // help id
    t.exStyle = r.Get<DWORD>();
    t.style = r.Get<DWORD>();
    const WORD count = r.Get<WORD>();
    t.x = r.Get<short>();
    t.y = r.Get<short>();
    t.cx = r.Get<short>();
    t.cy = r.Get<short>();
    EXPECT_EQ(r.Text(), L"");  // menu
    EXPECT_EQ(r.Text(), L"");  // class
    t.title = r.Text();
    t.pointSize = r.Get<WORD>();
    t.weight = r.Get<WORD>();
    t.italic = r.Get<BYTE>();
    t.charset = r.Get<BYTE>();
    t.typeface = r.Text();
    for (WORD i = 0; i < count; ++i) {
      // Items start on DWORD boundaries, but the strings before them can end two bytes short of
      // one.
      r.AlignDword();
      DialogItem item{};
      r.Get<DWORD>();  // help id
      item.exStyle = r.Get<DWORD>();
      item.style = r.Get<DWORD>();
      item.x = r.Get<short>();
      item.y = r.Get<short>();
      item.cx = r.Get<short>();
      item.cy = r.Get<short>();
      item.id = r.Get<DWORD>();
      r.Text(&item.classAtom);
      item.text = r.Text(&item.textOrdinal);
      // A word gives the number of bytes that follow; they are passed over so the next item is
      // found.
      r.Skip(r.Get<WORD>());  // creation data
      t.items.push_back(item);
    }
    return t;
  }

  static HMODULE s_module;
};

HMODULE ResourcesTest::s_module = nullptr;

// The ordinals by which a dialog template names the system's button and static control classes.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;

TEST_F(ResourcesTest, PlayerDialogIsTemplate102InChinese) {
  // The language is asked for by name, so the machine's own language has no say in which template
  // is tested.
  const DialogTemplate t =
      Dialog(IDD_TOBRIN_DIALOG, MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED));
  EXPECT_EQ(t.style, 0x90CF0048u);
  EXPECT_EQ(t.exStyle, 0x00040008u);
  EXPECT_EQ(t.x, 0);
  EXPECT_EQ(t.y, 0);
  EXPECT_EQ(t.cx, 320);
  EXPECT_EQ(t.cy, 200);
  EXPECT_EQ(t.title, L"Tobrin");
  EXPECT_EQ(t.pointSize, 9);
  EXPECT_EQ(t.charset, 1);
  EXPECT_EQ(t.typeface, L"MS Shell Dlg");
  // Fatal, because the lines below index the items.
  ASSERT_EQ(t.items.size(), 2u);
  const DialogItem& skip = t.items[0];
  EXPECT_EQ(skip.id, IDC_SKIP);
  EXPECT_EQ(skip.classAtom, kButtonClass);
  EXPECT_EQ(skip.text, L"跳过");
  EXPECT_EQ(skip.style, 0x40010000u);
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ((std::vector<short>{skip.x, skip.y, skip.cx, skip.cy}),
            (std::vector<short>{256, 7, 50, 14}));
  const DialogItem& ok = t.items[1];
  EXPECT_EQ(ok.id, static_cast<DWORD>(IDOK));
  EXPECT_EQ(ok.classAtom, kButtonClass);
  EXPECT_EQ(ok.text, L"OK");
  EXPECT_EQ(ok.style, 0x40010000u);
  EXPECT_EQ((std::vector<short>{ok.x, ok.y, ok.cx, ok.cy}), (std::vector<short>{256, 179, 50, 14}));
}

TEST_F(ResourcesTest, SplashDialogIsTemplate169) {
  const DialogTemplate t = Dialog(IDD_START_BMP);
  EXPECT_EQ(t.style, static_cast<DWORD>(WS_POPUP | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS));
  EXPECT_EQ(t.exStyle, 0u);
  EXPECT_EQ((std::vector<short>{t.x, t.y, t.cx, t.cy}), (std::vector<short>{0, 0, 334, 74}));
  EXPECT_EQ(t.title, L"");
  EXPECT_EQ(t.pointSize, 8);
  EXPECT_EQ(t.weight, 400);
  EXPECT_EQ(t.italic, 0);
  EXPECT_EQ(t.charset, 1);
  EXPECT_EQ(t.typeface, L"MS Shell Dlg");
  ASSERT_EQ(t.items.size(), 1u);
  const DialogItem& picture = t.items[0];
  // The id -1, as a DWORD holds it.
  EXPECT_EQ(picture.id, 0xFFFFFFFFu);
  EXPECT_EQ(picture.classAtom, kStaticClass);
  // A static control with SS_BITMAP takes its caption as the id of the bitmap to show, so the
  // caption is an ordinal here and not text.
  EXPECT_EQ(picture.textOrdinal, IDB_SPLASH);
  EXPECT_EQ(picture.style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_BITMAP));
  EXPECT_EQ((std::vector<short>{picture.x, picture.y, picture.cx, picture.cy}),
            (std::vector<short>{0, 0, 333, 74}));
}

TEST_F(ResourcesTest, SplashBitmapIs500By120At96Dpi) {
  const std::vector<BYTE> bytes = Resource(RT_BITMAP, MAKEINTRESOURCEW(IDB_SPLASH));
  ASSERT_GE(bytes.size(), sizeof(BITMAPINFOHEADER));
  BITMAPINFOHEADER info;
  // A bitmap resource has no file header: the info header is at its first byte.
  std::memcpy(&info, bytes.data(), sizeof info);
  EXPECT_EQ(info.biWidth, 500);
  EXPECT_EQ(info.biHeight, 120);  // positive: bottom-up
  EXPECT_EQ(info.biBitCount, 24);
  EXPECT_EQ(info.biCompression, static_cast<DWORD>(BI_RGB));
  // Pixels per metre: 3780 x 0.0254 is about 96 per inch.
  EXPECT_EQ(info.biXPelsPerMeter, 3780);
  EXPECT_EQ(info.biYPelsPerMeter, 3780);
}

#pragma pack(push, 2)
// One entry of an icon group as stored, 14 bytes long. With default packing the struct would be
// padded to 16, and every entry after the first would be read from the wrong place.
struct GroupIconEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

TEST_F(ResourcesTest, IconGroupsHoldTheTenImages) {
  struct Image {
    int size, bits;
    bool operator==(const Image& o) const { return size == o.size && bits == o.bits; }
  };
  // The order counts too, since the whole lists are compared.
  const std::vector<Image> want{{256, 32}, {128, 8}, {64, 8}, {48, 8}, {32, 8},
                                {24, 8},   {16, 8},  {48, 4}, {32, 4}, {16, 4}};
  for (UINT group : {IDR_MAINFRAME, IDI_SPARE_ICON}) {
    SCOPED_TRACE(group);
    const std::vector<BYTE> bytes = Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(group));
    // The group's header is three words: a reserved one, the type and the number of entries.
    ASSERT_GE(bytes.size(), 6u);
    Reader r(bytes.data());
    r.Get<WORD>();
    EXPECT_EQ(r.Get<WORD>(), 1);  // icons
    const WORD count = r.Get<WORD>();
    std::vector<Image> images;
    for (WORD i = 0; i < count; ++i) {
      const auto e = r.Get<GroupIconEntry>();
      // The width is a single byte, so 256 is stored as 0.
      images.push_back({e.width ? e.width : 256, e.bitCount});
      if (e.width == 0) {
        // The group holds only descriptions; the image itself is a separate icon resource under
        // the entry's id.
        const std::vector<BYTE> png = Resource(RT_ICON, MAKEINTRESOURCEW(e.id));
        ASSERT_GE(png.size(), 8u);
        EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0) << "256 x 256 is PNG";
      }
      if (e.bitCount == 4) {
        EXPECT_EQ(e.colours, 16);
      }
    }
    EXPECT_TRUE(images == want);
  }
}

TEST_F(ResourcesTest, ProgramIconIsTheFirstGroup) {
  UINT first = 0;
  // The callback returns FALSE to end the listing after one group, and hands its id out through
  // the last parameter. A group named by a string gives 0.
  EnumResourceNamesW(
      s_module, RT_GROUP_ICON,
      [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR out) -> BOOL {
        *reinterpret_cast<UINT*>(out) = IS_INTRESOURCE(name) ? LOWORD(name) : 0;
        return FALSE;
      },
      reinterpret_cast<LONG_PTR>(&first));
  EXPECT_EQ(first, static_cast<UINT>(IDR_MAINFRAME));
}

TEST_F(ResourcesTest, ManifestAsksForCommonControls6AsInvokerDpiAware) {
  // Id 1 is where Windows looks for the manifest of a program when it starts it.
  const std::vector<BYTE> bytes = Resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
  const std::string manifest(bytes.begin(), bytes.end());
  EXPECT_NE(manifest.find(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"),
            std::string::npos);
  // The expected architecture follows this test's own pointer size, so test and program must be
  // built for the same one.
  EXPECT_NE(manifest.find(sizeof(void*) == 8 ? R"(processorArchitecture="amd64")"
                                             : R"(processorArchitecture="x86")"),
            std::string::npos);
  EXPECT_NE(manifest.find(R"(level="asInvoker")"), std::string::npos);
  EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos);
}

TEST_F(ResourcesTest, VersionIs1000) {
  const std::vector<BYTE> bytes = Resource(RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO));
  ASSERT_FALSE(bytes.empty());
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The result points into the bytes read above, which must therefore outlive it.
  ASSERT_TRUE(VerQueryValueW(bytes.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // Each half packs two numbers, the higher in the upper word: 0x00010000 and 0 are version
  // 1.0.0.0.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
}

}  // namespace

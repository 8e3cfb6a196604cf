// The help page: read160.txt as the operator reads it, from the Help menu and by keyboard.
#include "auxwin/help_window.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "tests/auxwin/keys_after_closing.h"
#include "tests/mainwin/main_window_fixture.h"
#include "tests/support/installed_data.h"
#include "tests/support/widget_text.h"

namespace topband {
namespace {

using testing::FakeServices;
using testing::installedDataFile;
using testing::MainWindowTest;
using testing::TempFolder;
using testing::whenModalOpens;

// Converts the text area's plain text to std::string, so it can be compared directly with the byte
// strings in the cases below.
std::string pageText(const Form5& window) { return stdText(window.Text1.toPlainText()); }

// Each test gets its own temporary folder, and the screen is set to 1920 x 1080 before any window
// is built, because the page sizes its font and width from the screen (see
// ScalesWithTheScreenWithoutCappingTheFont).
class HelpWindowTest : public ::testing::Test {
protected:
    HelpWindowTest() { fx.screen.setPixels(1920, 1080); }

    // A second call destroys the window from the first call by replacing the unique_ptr. The wait
    // for activation matters because key clicks sent before the window is active would not reach
    // it.
    Form5& open() {
        window = std::make_unique<Form5>(fx.services, work.path());
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    TempFolder work;
    FakeServices fx;
    std::unique_ptr<Form5> window;
};

// Each case writes one file under a differently cased name, then builds the page without showing
// it. The expectations cover three things: every name spelling is found, CR LF and a lone CR both
// become a single newline, and the listed byte sequences come out as shown.
TEST_F(HelpWindowTest, ShowsTheFileWithItsLineBreaksWhateverTheCaseOfItsNameAndItsEncoding) {
    const struct {
        const char* name;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"read160.txt", "Topband help\r\n\r\nF1  CQ TEST\r\n", "Topband help\n\nF1  CQ TEST\n"},
        {"READ160.TXT", "Line one\nLine two", "Line one\nLine two"},
        {"Read160.Txt", "old\rline ends", "old\nline ends"},
        {"read160.txt",
         "\xEF\xBB\xBF"
         "Caf\xC3\xA9 on 1.8 MHz \xF0\x9F\x93\xBB\r\n",
         "Caf\xC3\xA9 on 1.8 MHz \xF0\x9F\x93\xBB\n"},
        // A byte that is not well-formed UTF-8 reads as Latin-1; the UTF-8 around it stays.
        {"read160.txt", "Caf\xE9 and \xC3\xA9", "Caf\xC3\xA9 and \xC3\xA9"},
        {"read160.txt", "overlong \xC0\xAF surrogate \xED\xB0\x81",
         "overlong \xC3\x80\xC2\xAF surrogate \xC3\xAD\xC2\xB0\xC2\x81"},
        {"read160.txt", "cut short \xE2\x82", "cut short \xC3\xA2\xC2\x82"},
    };
    // A fresh folder per case keeps an earlier case's file, under another spelling of the name,
    // from being read instead.
    for (const auto& c : cases) {
        TempFolder folder;
        folder.write(c.name, c.bytes);
        Form5 page(fx.services, folder.path());
        EXPECT_EQ(pageText(page), c.shown) << c.name << ": " << c.bytes;
    }
    // None of the cases, including the malformed bytes, may report a message.
    EXPECT_TRUE(fx.ui.messages.empty());
}

// A missing file, a folder under the file's name and a file over the size limit all give an empty
// page silently. The limit is inclusive: exactly 1,048,576 bytes is shown, and 1,048,577 is not.
TEST_F(HelpWindowTest, AFileThatCannotBeReadGivesAnEmptyPageAndNoMessage) {
    // 1u << 20 is 1,048,576 bytes.
    const std::string oneMegabyte(1u << 20, 'x');
    const struct {
        const char* why;
        std::function<void(const TempFolder&)> prepare;
        bool shown;
    } cases[] = {
        {"missing", [](const TempFolder&) {}, false},
        {"a folder", [](const TempFolder& f) { std::filesystem::create_directory(f.file("read160.txt")); }, false},
        {"one byte too long", [&](const TempFolder& f) { f.write("read160.txt", oneMegabyte + "x"); }, false},
        {"just short enough", [&](const TempFolder& f) { f.write("read160.txt", oneMegabyte); }, true},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        c.prepare(folder);
        Form5 page(fx.services, folder.path());
        EXPECT_EQ(page.Text1.toPlainText().isEmpty(), !c.shown) << c.why;
    }
    EXPECT_TRUE(fx.ui.messages.empty());
}

// Three hundred CR LF lines make the page taller than its window, so there is something to scroll.
// The expected text uses plain newlines, because that is how the page stores them.
TEST_F(HelpWindowTest, TheKeysScrollThePageWhichCannotBeChanged) {
    std::string file, shown;
    for (int i = 1; i <= 300; ++i) {
        file += "Line " + std::to_string(i) + "\r\n";
        shown += "Line " + std::to_string(i) + "\n";
    }
    work.write("read160.txt", file);
    Form5& page = open();
    // The text area must start with the focus, or the key clicks below would go elsewhere.
    ASSERT_TRUE(page.Text1.hasFocus());
    QScrollBar* bar = page.Text1.verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // A single Down moves the scroll bar by exactly one step.
    EXPECT_EQ(bar->value(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 10);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    EXPECT_EQ(bar->value(), bar->maximum());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    // Typing and Delete must leave the text exactly as loaded, which shows the page cannot be
    // edited.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xyz"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(pageText(page), shown);
    // Tab moves the focus on to the button rather than being taken in by the text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(page.Command1.hasFocus());
}

// Return typed in the text closes the window, and each case also checks that Command1 is the
// default button.
TEST_F(HelpWindowTest, EnterEscCloseAndTheCloseBoxAllCloseIt) {
    work.write("read160.txt", "Help\r\n");
    const struct {
        const char* how;
        std::function<void(Form5&)> close;
    } cases[] = {
        {"Enter in the text", [](Form5&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"Esc", [](Form5&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Close", [](Form5& w) { QTest::mouseClick(&w.Command1, Qt::LeftButton); }},
        {"close box", [](Form5& w) { w.close(); }},
    };
    // open() is called for every case, because each case closes the window it is given.
    for (const auto& c : cases) {
        Form5& page = open();
        EXPECT_TRUE(page.Command1.isDefault());
        c.close(page);
        EXPECT_FALSE(page.isVisible()) << c.how;
    }
}

// The expected font is 6 points times width / 640. At 1920 that is 6 * 3 = 18; at 1366 it is about
// 12.81. The expected window width is 7200 / 15 * width / 640: 1440 at 1920 and about 1024.5 at
// 1366. In both cases the window must be centred horizontally within one pixel.
TEST_F(HelpWindowTest, ScalesWithTheScreenWithoutCappingTheFont) {
    const struct {
        int width, height;
        double textPoints;
    } cases[] = {
        {1920, 1080, 18},  // three times the design width: fonts triple, past any cap of 1.5
        {1366, 768, 6 * 1366.0 / 640},
    };
    for (const auto& c : cases) {
        fx.screen.setPixels(c.width, c.height);
        Form5 page(fx.services, work.path());
        EXPECT_DOUBLE_EQ(page.Text1.font().pointSizeF(), c.textPoints) << c.width;
        EXPECT_NEAR(page.width(), 7200.0 / 15 * c.width / 640, 1) << c.width;
        EXPECT_NEAR(page.geometry().center().x(), c.width / 2, 1) << c.width;
    }
}

// The installed page as shipped: every line fits the text area on the common screen sizes, so
// nothing wraps into ragged lines.
TEST_F(HelpWindowTest, TheInstalledPageFitsItsWindowOnCommonScreens) {
    // The shipped file is copied into the temporary folder, so the page reads it from there like
    // any other.
    work.write("read160.txt", installedDataFile("read160.txt"));
    for (const auto& [width, height] : {std::pair{1920, 1080}, {1366, 768}, {1024, 768}, {2560, 1440}}) {
        fx.screen.setPixels(width, height);
        Form5& page = open();
        const QFontMetrics metrics(page.Text1.font());
        // The usable width is the viewport width less the document margin on both the left and the
        // right.
        const int room = page.Text1.viewport()->width() - 2 * static_cast<int>(page.Text1.document()->documentMargin());
        int widest = 0;
        // Each line is measured in the text area's own font. The widest one must fit the usable
        // width, or it would wrap.
        for (const QString& line : page.Text1.toPlainText().split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        EXPECT_LE(widest, room) << width << " x " << height;
        // More than 100 blocks shows the whole file was loaded, so an empty page cannot pass the
        // width check.
        EXPECT_GT(page.Text1.document()->blockCount(), 100);
    }
}

// Every line, including the last, must end in CR LF, be at most 90 characters long, and hold only
// bytes from space (0x20) to tilde (0x7E).
TEST(InstalledHelpPage, IsPlainAsciiInShortCrLfLines) {
    const std::string text = installedDataFile("read160.txt");
    ASSERT_FALSE(text.empty());
    std::size_t lineNumber = 0, start = 0;
    while (start < text.size()) {
        ++lineNumber;
        const std::size_t end = text.find("\r\n", start);
        // A final line without CR LF stops the test here, instead of being measured as if it were
        // whole.
        ASSERT_NE(end, std::string::npos) << "line " << lineNumber << " does not end in CR LF";
        const std::string line = text.substr(start, end - start);
        EXPECT_LE(line.size(), 90u) << "line " << lineNumber;
        for (const char c : line) EXPECT_TRUE(c >= ' ' && c < 0x7F) << "line " << lineNumber << ": " << line;
        start = end + 2;
    }
}

// Help from the main window: the page is read again each time, and whichever way it is closed
// the next exchange is typed straight into the call field.
TEST_F(MainWindowTest, HelpReadsThePageAfreshAndGivesTheKeysBackToTheCallField) {
    // The file is rewritten with different text before each opening. Seeing that text proves the
    // page is read anew every time, not kept from the first opening.
    openOn(testing::records(2));
    const struct {
        const char* page;
        std::function<void(Form5&)> close;
    } cases[] = {
        {"First page", [](Form5&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"Second page", [](Form5&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"Third page", [](Form5& w) { w.close(); }},
    };
    for (const auto& c : cases) {
        work.write("read160.txt", c.page);
        std::string shown;
        // Runs when the help window opens modally. `shown` is captured by reference, so the check
        // after trigger() sees what the page held while it was open.
        whenModalOpens([&](QWidget& modal) {
            auto& page = dynamic_cast<Form5&>(modal);
            // Keys reach the page only once the application has made it the active window.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &page; }));
            EXPECT_TRUE(page.Text1.hasFocus());
            shown = stdText(page.Text1.toPlainText());
            c.close(page);
        });
        form.mnuHelp->trigger();
        EXPECT_EQ(shown, c.page);
        // The keys are sent to the main window straight after the help closes. The call field must
        // take them and show them in capitals.
        EXPECT_TRUE(testing::typeIntoWindow(form, "k1zz")) << c.page;
        EXPECT_EQ(textOf(*form.txtCall), "K1ZZ") << c.page;
        EXPECT_EQ(QApplication::focusWidget(), form.txtCall) << c.page;
        // Called between cases, so each case's typed call is checked on its own.
        form.cmdClear_Click();
    }
}

}  // namespace
}  // namespace topband

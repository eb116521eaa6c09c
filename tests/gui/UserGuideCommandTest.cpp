#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <filesystem>
#include <regex>

#include "ShellFixture.h"
#include "app/CommandTable.h"
#include "app/StringTable.h"
#include "gui/app/QtText.h"
#include "gui/main/CommandActions.h"
#include "gui/main/MainWindow.h"

namespace varelo::test {

// Takes the URLs the program hands to the desktop's browser.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls.push_back(url); }
};

namespace {

// The guide as the build lays it out in its data folder, as the package installs it.
std::filesystem::path BuiltGuide() {
    return std::filesystem::path(VARELO_BIN_DIR) / ".." / "share" / "varelo" / "user-guide";
}

class UserGuideCommandTest : public ShellTest {
protected:
    UrlCatcher catcher;

    void SetUp() override {
        ShellTest::SetUp();
        QDesktopServices::setUrlHandler("file", &catcher, "Open");
        Start();
        CloseStartupScreen();
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler("file");
        ShellTest::TearDown();
    }
};

TEST_F(UserGuideCommandTest, HelpMenuOpensTheGuideOfTheDataFolder) {
    // "?" holds the command first, under its translated title.
    QMenu* help = nullptr;
    for (QAction* popup : app->Window()->menuBar()->actions())
        if (popup->text() == QTxt(txt::menu_help)) help = popup->menu();
    ASSERT_NE(help, nullptr);
    ASSERT_FALSE(help->actions().isEmpty());
    EXPECT_EQ(help->actions().front(), app->Window()->Actions().Action(cmd::kUserGuide));
    EXPECT_EQ(help->actions().front()->text(), QTxt(txt::command_userGuide));

    // Without a guide in the data folder the program says which file it lacks.
    QAction* action = app->Window()->Actions().Action(cmd::kUserGuide);
    ASSERT_TRUE(action->isEnabled());
    const std::string index = data.File("user-guide/index.html");
    action->trigger();
    EXPECT_TRUE(catcher.urls.empty());
    EXPECT_EQ(messages, std::vector<std::string>{Msg(814, {index})});

    messages.clear();
    std::filesystem::copy(BuiltGuide(), data.File("user-guide"),
                          std::filesystem::copy_options::recursive);
    action->trigger();
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(catcher.urls.size(), 1u);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(QString::fromStdString(index)));
}

// The guide the build ships shows only pictures it holds.
TEST(UserGuide, ShippedGuideHoldsEveryPictureItShows) {
    const std::string html = ReadAll((BuiltGuide() / "index.html").string());
    EXPECT_NE(html.find("<title>Varelo user guide</title>"), std::string::npos);
    const std::regex picture("src=\"([^\"]+)\"");
    int pictures = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), picture);
         it != std::sregex_iterator(); ++it, ++pictures) {
        const std::filesystem::path file = BuiltGuide() / (*it)[1].str();
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
        EXPECT_GT(std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0u, 0u);
    }
    EXPECT_GT(pictures, 10);
}

}  // namespace
}  // namespace varelo::test

#include "UserGuideCommandTest.moc"

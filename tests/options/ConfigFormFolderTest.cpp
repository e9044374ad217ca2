/*
 * Checks how the dialog takes a package folder that is typed, chosen, completed from the file
 * system or written with a leading "~", and how its controls answer to keys and screen readers.
 * The usual path opens the dialog on a folder holding show "a", names another one, then reads the
 * list and the captions. No writes and no call to end the process show that a folder was merely
 * listed; a press of OK brings both. Tests that use "~" set up a TestHome before open(), because a
 * folder setting is already resolved at load.
 */
#include <QAccessible>
#include <QAbstractItemView>
#include <QDir>
#include <functional>
#include <map>
#include <QAction>
#include <QCompleter>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QToolButton>

#include "ConfigFormFixture.h"
#include "startup/SettingKeys.h"

namespace tavorine::test {
namespace {

// HOME is a folder of the test's own while it lives.
class TestHome {
public:
    // The old value is saved in the initializer list, before the body overwrites it. Both members
    // exist by then, so dir_ can give its path.
    TestHome() : saved_(qgetenv("HOME")) { qputenv("HOME", dir_.path().toLocal8Bit()); }
    // The destructor body runs before the members are destroyed, so HOME names the old folder
    // again before dir_ goes.
    ~TestHome() { qputenv("HOME", saved_); }
    // A copy would put HOME back a second time, perhaps while another object still relies on its
    // own folder.
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    QString path() const { return dir_.path(); }
    const PackageFolder& packages() const { return dir_; }

private:
    QByteArray saved_;
    PackageFolder dir_;
};

class ConfigFormFolder : public ConfigFormFixture {
protected:
    // The two folders differ in show name, title and speed code ("3" for "a", "5" for "x"), so a
    // check can tell which of them a value came from.
    ConfigFormFolder()
    {
        addShow(QStringLiteral("a"), fullInfo(QStringLiteral("a")));
        other.addFolder(QStringLiteral("x"));
        other.addInfo(QStringLiteral("x"), fullInfo(QStringLiteral("x"), QStringLiteral("5")));
    }

    QAction* chooser() const { return form->findChild<QAction*>(QStringLiteral("chooseFolder")); }
    QToolButton* folderButton() const { return form->findChild<QToolButton*>(QStringLiteral("folderButton")); }

    PackageFolder other;
};

// Qt reports the main Return key and the keypad's Enter as two different keys, so both are tried.
class EnterInTheFolderBox : public ConfigFormFolder, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(EnterInTheFolderBox, ListsTheFolderTypedAndStaysOpen)
{
    open();
    folderBox()->setText(other.path());
    // In a dialog this key would normally press the default button. The checks below show that the
    // box uses it up: the folder is listed, but nothing is stored and the process goes on.
    QTest::keyClick(folderBox(), GetParam());
    EXPECT_EQ(entries(), QStringList({"x"}));
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Title of x"));
    EXPECT_TRUE(store.writes().empty());
    EXPECT_EQ(system.endProcessCalls(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterInTheFolderBox, ::testing::Values(Qt::Key_Return, Qt::Key_Enter),
                         [](const auto& info) { return info.param == Qt::Key_Return ? "Return" : "Enter"; });

TEST_F(ConfigFormFolder, OpensOnTheShowListSoThatEnterIsOk)
{
    open();
    // Enter in the folder box lists a folder instead of storing, so the first focus must lie
    // elsewhere for Enter to mean OK.
    EXPECT_EQ(form->focusWidget(), list());
}

class EnterElsewhere : public ConfigFormFolder, public ::testing::WithParamInterface<const char*> {};

TEST_P(EnterElsewhere, PressesOk)
{
    open();
    QTest::keyClick(form->findChild<QWidget*>(QLatin1String(GetParam())), Qt::Key_Return);
    // OK writes five keys and then ends the process once; the show stored is "a", the only one in
    // the default folder.
    EXPECT_EQ(writtenKeys().size(), 5u);
    EXPECT_EQ(written().at(keys::SSname), "a");
    EXPECT_EQ(system.endProcessCalls(), 1);
}

INSTANTIATE_TEST_SUITE_P(Controls, EnterElsewhere, ::testing::Values("TVRcombo", "TVRsound"));

TEST_F(ConfigFormFolder, TheFolderButtonSitsInsideTheBoxAtItsDesignedPlace)
{
    open();
    ASSERT_NE(folderButton(), nullptr);
    EXPECT_EQ(folderButton()->defaultAction(), chooser());
    EXPECT_EQ(folderButton()->parentWidget(), folderBox());
    EXPECT_EQ(folderBox()->geometry(), QRect(200, 64, 121, 19));
    // The button is a child of the box, so its geometry is in the box's own coordinates and can be
    // held against rect() directly.
    EXPECT_TRUE(folderBox()->rect().contains(folderButton()->geometry()));
    EXPECT_GE(folderBox()->textMargins().right(), folderButton()->width()) << "text would run under the button";
}

TEST_F(ConfigFormFolder, TabReachesTheFolderButtonRightAfterTheFolderBox)
{
    open();
    // Focus and the Tab key work on the active window, so the dialog is activated before the walk
    // begins.
    form->activateWindow();
    folderBox()->setFocus();
    QStringList order;
    // There are eight stops, and the ninth step shows that the walk comes back to the folder box.
    for (int step = 0; step < 9; ++step) {
        // The name is taken before Tab is sent, so the list begins with the box that was given the
        // focus.
        order.append(form->focusWidget()->objectName());
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, QStringList({"TVRfolder", "folderButton", "Command4", "TVRcombo", "TVRsound", "Command3",
                                  "Command2", "Command1", "TVRfolder"}));
}

class KeyOnTheFolderButton : public ConfigFormFolder, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(KeyOnTheFolderButton, OpensTheChooserAndListsTheFolderChosen)
{
    open();
    // The stub answers as soon as the key opens it, so the answer has to be in place first.
    chooserAnswer = other.path();
    folderButton()->setFocus();
    // Return and Enter on the button must open the chooser and not reach OK, which the empty list
    // of writes confirms.
    QTest::keyClick(folderButton(), GetParam());
    EXPECT_EQ(chooserStarts, std::vector<QString>({packages.path()}));
    EXPECT_EQ(entries(), QStringList({"x"}));
    EXPECT_TRUE(store.writes().empty());
    EXPECT_EQ(system.endProcessCalls(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyOnTheFolderButton, ::testing::Values(Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter),
                         [](const auto& info) {
                             return info.param == Qt::Key_Space ? "Space" : info.param == Qt::Key_Return ? "Return" : "Enter";
                         });

// One way of naming a show's own folder as the package folder: through the chooser or by typing.
// The name also becomes the name of the test.
struct OwnFolderCase {
    const char* name;
    bool byChooser;
    // What marks the folder as the show's own.
    const char* showFile;
};

// GoogleTest finds this overload through the type's namespace and prints the case by its name, not
// as raw bytes.
void PrintTo(const OwnFolderCase& value, std::ostream* out)
{
    *out << value.name;
}

class AShowsOwnFolder : public ConfigFormFolder, public ::testing::WithParamInterface<OwnFolderCase> {};

// Picked as the package folder, a show's own folder would list nothing.
TEST_P(AShowsOwnFolder, NamedAsThePackageFolderSelectsThatShowInItsParent)
{
    // The folder is made without an information file, so the file added next is its sole content.
    addShow(QStringLiteral("long"));
    packages.addFile(QStringLiteral("long/") + QLatin1String(GetParam().showFile), "Long\r\n");
    open();
    // The path given is the folder "long" itself. The box must then show its parent, the list "a"
    // and "long", and the selection must be "long" and not the first entry.
    const QString own = packages.path() + QStringLiteral("/long");
    if (GetParam().byChooser) {
        chooserAnswer = own;
        chooser()->trigger();
    } else {
        folderBox()->setText(own);
        QTest::keyClick(folderBox(), Qt::Key_Return);
    }
    EXPECT_EQ(folderBox()->text(), packages.path());
    EXPECT_EQ(entries(), QStringList({"a", "long"}));
    EXPECT_EQ(list()->currentText(), QStringLiteral("long"));
    EXPECT_TRUE(system.messages().empty());

    // OK must store the corrected pair, the parent as the folder and "long" as the show, not the
    // path that was typed or chosen.
    press("Command1");
    EXPECT_EQ(written().at(keys::TVRdir), packages.path().toStdString());
    EXPECT_EQ(written().at(keys::SSname), "long");
}

// The third case has no "long.tvr": the picture "long.1" alone is enough to mark the folder as a
// show's own.
INSTANTIATE_TEST_SUITE_P(Ways, AShowsOwnFolder,
                         ::testing::Values(OwnFolderCase{"Chosen", true, "long.tvr"},
                                           OwnFolderCase{"Typed", false, "long.tvr"},
                                           OwnFolderCase{"TypedWithPicturesOnly", false, "long.1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The show reads its folder setting wherever it is started from.
TEST_F(ConfigFormFolder, ARelativeFolderIsStoredAbsolute)
{
    // The folder is declared first, so it outlives the change of the current directory made below.
    PackageFolder root;
    root.addFolder(QStringLiteral("shows/s"));
    const QString before = QDir::currentPath();
    // The current directory must be set before the folder is entered, because "shows/" is resolved
    // against it.
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    open();
    folderBox()->setText(QStringLiteral("shows/"));
    QTest::keyClick(folderBox(), Qt::Key_Return);
    press("Command1");
    // The old directory is put back before the checks, since the ASSERT among them leaves the test
    // at once when it fails.
    QDir::setCurrent(before);
    EXPECT_EQ(entries(), QStringList({"s"}));
    ASSERT_EQ(system.endProcessCalls(), 1);
    // What is stored is the root's path followed by "/shows": the relative start is filled in and
    // the closing slash is gone.
    EXPECT_EQ(written().at(keys::TVRdir), (root.path() + QStringLiteral("/shows")).toStdString());
}

TEST_F(ConfigFormFolder, TheFolderChosenIsListed)
{
    open();
    chooserAnswer = other.path();
    chooser()->trigger();
    // The chooser opens at the folder in the box, here still the default one, not at the folder it
    // is about to return.
    EXPECT_EQ(chooserStarts, std::vector<QString>({packages.path()}));
    EXPECT_EQ(folderBox()->text(), other.path());
    EXPECT_EQ(entries(), QStringList({"x"}));
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Title of x"));

    press("Command1");
    EXPECT_EQ(written().at(keys::TVRdir), other.path().toStdString());
    EXPECT_EQ(written().at(keys::SSname), "x");
    // The speed stored is the code from the information file of "x"; the "3" of show "a" would
    // mean that the old panel was still in use.
    EXPECT_EQ(written().at(keys::SSspeed), "5");
}

TEST_F(ConfigFormFolder, ACancelledChooserChangesNothing)
{
    open();
    // Picking the entry first makes it the user's own choice, so a cancelled chooser has something
    // to lose.
    pick(0);
    chooser()->trigger();
    // One recorded start proves that the chooser did open, so the unchanged state below comes from
    // its empty answer.
    EXPECT_EQ(chooserStarts.size(), 1u);
    EXPECT_EQ(folderBox()->text(), packages.path());
    EXPECT_EQ(entries(), QStringList({"a"}));
    EXPECT_TRUE(system.messages().empty());
}

TEST_F(ConfigFormFolder, TheChooserOpensAtTheFolderWithTheHomeFolderForTilde)
{
    const TestHome home;
    open();
    // The text is set without Enter and the folder does not exist, yet the chooser starts there:
    // it follows the text in the box, not the folder last listed.
    folderBox()->setText(QStringLiteral("~/shows"));
    chooser()->trigger();
    EXPECT_EQ(chooserStarts, std::vector<QString>({home.path() + QStringLiteral("/shows")}));
}

// The show reads its folder setting as it stands, so what is stored is the
// folder itself, not "~".
TEST_F(ConfigFormFolder, ALeadingTildeIsTheHomeFolderForListingAndStoring)
{
    const TestHome home;
    home.packages().addFolder(QStringLiteral("shows/h"));
    home.packages().addFile(QStringLiteral("shows/h/h.tvr"), "Title of h\r\n");
    open({{keys::TVRdir, "~/shows"}});
    EXPECT_TRUE(system.messages().empty());
    // The box keeps the "~" as it was written; just the listing and the stored value use the full
    // path.
    EXPECT_EQ(folderBox()->text(), QStringLiteral("~/shows"));
    EXPECT_EQ(entries(), QStringList({"h"}));
    EXPECT_EQ(caption("TVRtitle"), QStringLiteral("Title of h"));

    press("Command1");
    EXPECT_EQ(written().at(keys::TVRdir), (home.path() + QStringLiteral("/shows")).toStdString());
    EXPECT_EQ(written().at(keys::SSname), "h");
}

TEST_F(ConfigFormFolder, AMissingFolderUnderTildeIsNamedInFull)
{
    const TestHome home;
    open();
    folderBox()->setText(QStringLiteral("~/gone"));
    // Reload reads the text in the box, so no Enter is needed to make it report the missing
    // folder.
    press("Command4");
    ASSERT_EQ(system.messages().size(), 1u);
    EXPECT_EQ(system.messages()[0].prompt, "TVR does not exist in the " + home.path().toStdString()
                                               + "/gone folder.  Please check your TVR Folder selection.");
}

// Typing the listed folder in another form, "~" for the home folder, is no
// change of folder.
TEST_F(ConfigFormFolder, OkStoresAtOnceWhenTheTextStillNamesTheListedFolder)
{
    const TestHome home;
    home.packages().addFolder(QStringLiteral("shows/h"));
    open({{keys::TVRdir, (home.path() + QStringLiteral("/shows")).toStdString()}});
    // The setting held the full path and the box now holds "~/shows", but both name one folder. A
    // single press must therefore be enough to store and end.
    folderBox()->setText(QStringLiteral("~/shows"));
    press("Command1");
    EXPECT_EQ(written().at(keys::TVRdir), (home.path() + QStringLiteral("/shows")).toStdString());
    EXPECT_EQ(system.endProcessCalls(), 1);
}

// With the parameter set, the text typed begins with "~".
class FolderCompletion : public ConfigFormFolder, public ::testing::WithParamInterface<bool> {};

// The folders arrive from the model's thread one level at a time; each level
// asked for is loaded, and the last one brings the completion. Enter on it
// lists the folder.
TEST_P(FolderCompletion, OffersTheFoldersThatBeginWithTheTextTypedAndEnterListsTheOneTaken)
{
    const TestHome home;
    home.packages().addFolder(QStringLiteral("shows/h"));
    // This plain file also begins with "sho", so a completion count of one shows that files are
    // left out.
    home.packages().addFile(QStringLiteral("showfile"));
    open();
    QCompleter* completer = folderBox()->completer();
    ASSERT_NE(completer, nullptr);
    auto* folders = qobject_cast<QFileSystemModel*>(completer->model());
    ASSERT_NE(folders, nullptr);
    // The spy is set up before the typing starts, so no load signal that the typing causes can be
    // missed.
    QSignalSpy loaded(folders, &QFileSystemModel::directoryLoaded);

    const QString prefix = GetParam() ? QStringLiteral("~") : home.path();
    folderBox()->clear();
    form->activateWindow();
    // Without the focus in the box its completer would not show a popup.
    folderBox()->setFocus();
    // The text is typed key by key, because a QLineEdit starts its completer on the user's edits
    // and not on setText().
    QTest::keyClicks(folderBox(), prefix + QStringLiteral("/sho"));
    // The spy keeps the signals of other levels as well, so the whole list is searched for the
    // home folder, the level that holds "shows".
    const auto homeLoaded = [&] {
        for (const auto& arguments : loaded)
            if (arguments.at(0).toString() == home.path())
                return true;
        return false;
    };
    // The check comes before the wait, as the signal may already be there. The limit of five
    // seconds applies to each wait, not to the whole loop.
    while (!homeLoaded())
        ASSERT_TRUE(loaded.wait(5000)) << "the home folder was never read";

    EXPECT_TRUE(completer->popup()->isVisible());
    EXPECT_EQ(completer->completionCount(), 1);
    // The completion keeps the form of the text typed: "~/sho" becomes "~/shows", not the full
    // path.
    EXPECT_EQ(completer->currentCompletion(), prefix + QStringLiteral("/shows"));

    // Down moves to the first entry and Return takes it; both go to the popup, which holds the
    // keyboard while it is open.
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    EXPECT_EQ(folderBox()->text(), prefix + QStringLiteral("/shows"));
    // The Return that took the completion has listed the folder too, and it has not gone on to
    // press OK.
    EXPECT_EQ(entries(), QStringList({"h"}));
    EXPECT_TRUE(system.messages().empty());
    EXPECT_EQ(system.endProcessCalls(), 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, FolderCompletion, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Tilde" : "Path"; });

struct NameCase {
    const char* control;
    const char* name;
    // The label that captions it, where it has one.
    const char* caption;
};

void PrintTo(const NameCase& value, std::ostream* out)
{
    *out << value.control;
}

class AccessibleName : public ConfigFormFolder, public ::testing::WithParamInterface<NameCase> {};

// On Linux a list box is named by the entry chosen, and a screen reader
// reads its caption from the label that says it labels it.
TEST_P(AccessibleName, IsTheControlsCaptionAndItsLabelSaysSo)
{
    open();
    auto* control = form->findChild<QWidget*>(QLatin1String(GetParam().control));
    EXPECT_EQ(control->accessibleName(), QLatin1String(GetParam().name));
    // The check box carries its own text and has no label beside it, so there is no relation to
    // look up.
    if (!GetParam().caption)
        return;
    auto* caption = form->findChild<QLabel*>(QLatin1String(GetParam().caption));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(accessible, nullptr);
    QStringList labels;
    // Asked for Label, Qt gives pairs of an element that labels this control and the relation it
    // has to it.
    for (const auto& [label, relation] : accessible->relations(QAccessible::Label))
        labels.append(label->text(QAccessible::Name));
    // Comparing whole lists also rules out a second label on the same control.
    EXPECT_EQ(labels, QStringList({caption->text()}));
}

INSTANTIATE_TEST_SUITE_P(Controls, AccessibleName,
                         ::testing::Values(NameCase{"TVRfolder", "TVR Folder", "Label3"},
                                           NameCase{"TVRcombo", "TVR Screen Saver", "Label4"},
                                           NameCase{"TVRsound", "Play sound when available", nullptr}),
                         [](const auto& info) { return std::string(info.param.control); });

// A screen reader finds a name for each element shown, the two icons named
// for what they show, and no description that only says the name again.
TEST_F(ConfigFormFolder, AssistiveTechnologyFindsANameForEachElementShown)
{
    open();
    std::map<QString, QString> names;
    // A std::function is used because the lambda calls itself: it captures the variable by
    // reference, and that is filled by the time of the first call.
    std::function<void(QAccessibleInterface*)> read = [&](QAccessibleInterface* parent) {
        for (int index = 0; index < parent->childCount(); ++index) {
            QAccessibleInterface* element = parent->child(index);
            // The step is skipped before the recursion, so everything inside an invisible element
            // is left out with it.
            if (element->state().invisible)
                continue;
            const QString name = element->text(QAccessible::Name);
            // An element may have no QObject behind it, such as an item in a list; the failure
            // text then shows "?".
            const std::string which = element->object() ? element->object()->objectName().toStdString() : "?";
            EXPECT_FALSE(name.isEmpty()) << which;
            EXPECT_EQ(name, name.trimmed()) << which;
            EXPECT_NE(element->text(QAccessible::Description), name) << which;
            // Elements without an object name share the empty key and overwrite one another, which
            // does no harm, as just named ones are looked up.
            if (element->object())
                names[element->object()->objectName()] = name;
            read(element);
        }
    };
    read(QAccessible::queryAccessibleInterface(form.get()));
    // The index operator adds an empty string for an element that was not met, so a missing icon
    // fails here as well.
    EXPECT_EQ(names[QStringLiteral("TVRicon")], QStringLiteral("Show icon"));
    EXPECT_EQ(names[QStringLiteral("Picture1")], QStringLiteral("Tavorine icon"));
    EXPECT_EQ(names[QStringLiteral("folderButton")], QStringLiteral("Choose the TVR folder"));
}

}  // namespace
}  // namespace tavorine::test

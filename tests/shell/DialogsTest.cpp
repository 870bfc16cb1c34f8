/*
 * Drives the About window, the Help menu's web commands and the e-mail list window through mouse
 * clicks, key presses and menu actions. It then checks what they show, what the recording shell
 * was asked to open, and which messages were recorded. Windows close by scheduling their own
 * deletion, so each test flushes deferred deletes before it checks through a QPointer that the
 * window is gone. ShowAbout and ShowMessage hand back the window already open instead of a second
 * one, and FindFormIndex tells whether a form of that name is still listed.
 */
#include "shell/Branding.h"
#include "shell/Forms.h"
#include "shell/ProgramState.h"
#include "shell/frmAbout.h"
#include "shell/frmMainMDI.h"
#include "shell/frmMessage.h"
#include "shell/WindowHelpers.h"
#include "tests/support/ScreenDoubles.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Windows that close themselves are deleted only by posted DeferredDelete events, and with no
// event loop running these run only when flushed here, so without this call the QPointer checks
// that follow would still see a live window.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

TEST(AboutDialog, ShowsTheProgramAndItsMaker)
{
    QPointer<frmAbout> about = frmAbout::ShowAbout(nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Corvessa"));
    EXPECT_EQ(about->lblTitle->text(), QStringLiteral("Corvessa"));
    EXPECT_EQ(about->lblAuthor->text(), QStringLiteral("Brantholme Technologies"));
    EXPECT_EQ(about->lblVersion->text(), VersionText());
    EXPECT_EQ(about->lblDisclaimer->text(), CopyrightLine());
    EXPECT_FALSE(about->lblDescription->text().isEmpty());
    // One dialog at a time.
    EXPECT_EQ(frmAbout::ShowAbout(nullptr), about.data());
    // The About window stands first in the form list, and the repeated call above did not list
    // another.
    EXPECT_EQ(FindFormIndex(QStringLiteral("frmAbout")), 0);

    QTest::mouseClick(about->cmdOK, Qt::LeftButton);
    flushDeletes();
    EXPECT_TRUE(about.isNull());
    // Closing with OK asks the shell to open no page.
    EXPECT_TRUE(testenv::shell().opened.isEmpty());
}

TEST(AboutDialog, WebButtonClosesEvenWhenThePageCannotOpen)
{
    // The shell double now refuses every page, yet the window must still close after asking for
    // one.
    testenv::shell().succeed = false;
    QPointer<frmAbout> about = frmAbout::ShowAbout(nullptr);
    QTest::mouseClick(about->cmdWeb, Qt::LeftButton);
    // The request is recorded exactly once even though the shell refused it.
    EXPECT_EQ(testenv::shell().opened, QStringList{kProductPageUrl});
    flushDeletes();
    EXPECT_TRUE(about.isNull());
}

TEST(HelpMenu, OpensTheMakersPages)
{
    testing_support::RecordingScreens screens;
    frmMainMDI main;
    main.Load();
    main.mnuOnlineHelp->trigger();
    main.mnuWebsite->trigger();
    EXPECT_EQ(testenv::shell().opened, (QStringList{kSupportPageUrl, kHomePageUrl}));
    EXPECT_TRUE(kHomePageUrl.contains(QStringLiteral(".example/")));
    // A page that opens is never reported in a message.
    EXPECT_TRUE(testenv::messages().shown().empty());

    // No browser takes the page: each command says so, with the address.
    testenv::shell().succeed = false;
    main.mnuOnlineHelp->trigger();
    main.mnuWebsite->trigger();
    const QStringList said = testenv::messages().texts();
    ASSERT_EQ(said.size(), 2);
    EXPECT_TRUE(said[0].endsWith(QStringLiteral("\n\n") + kSupportPageUrl))
        << said[0].toStdString();
    EXPECT_TRUE(said[1].endsWith(QStringLiteral("\n\n") + kHomePageUrl)) << said[1].toStdString();
    // Each failure message ends with a blank line and then the address the user could open by
    // hand.
    EXPECT_TRUE(said[0].contains(QStringLiteral("no web browser could be opened")));
    main.mnuAbout->trigger();
    EXPECT_GE(FindFormIndex(QStringLiteral("frmAbout")), 0);
    // Closing the main window also removes the About window opened from its menu, once the
    // deferred deletes have run.
    main.close();
    flushDeletes();
    EXPECT_EQ(FindFormIndex(QStringLiteral("frmAbout")), -1);
}

TEST(MessageWindow, ShowsTheCurrentListForCopying)
{
    // The window reads this list from program state when it is shown, trailing separator kept as
    // it is.
    program().BulkEmailList = QStringLiteral("a@x.example; b@y.example; ");
    QPointer<frmMessage> window = frmMessage::ShowMessage(nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvessa"));
    EXPECT_EQ(
        window->lblDescription->text(),
        QStringLiteral(
            "Corvessa was unable to startup a new e-mail message for you.  Instead, here is a "
            "list of matching recipients you can copy to your e-mail program using Copy "
            "(Ctrl+C) and Paste (Ctrl+V)."));
    EXPECT_EQ(window->txtContent->toPlainText(), QStringLiteral("a@x.example; b@y.example; "));

    // Still open from the earlier e-mail: the new list replaces the old one.
    program().BulkEmailList = QStringLiteral("c@z.example; ");
    // The window returned is the same one, and its text is refreshed from the new list.
    EXPECT_EQ(frmMessage::ShowMessage(nullptr), window.data());
    EXPECT_EQ(window->txtContent->toPlainText(), QStringLiteral("c@z.example; "));

    QTest::mouseClick(window->cmdOK, Qt::LeftButton);
    flushDeletes();
    EXPECT_TRUE(window.isNull());
}

TEST(DialogKeys, EscapeAndEnterCloseTheAboutAndListWindows)
{
    // Fresh windows are shown each round, since the previous round's windows were deleted.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        QPointer<frmAbout> about = frmAbout::ShowAbout(nullptr);
        QPointer<frmMessage> list = frmMessage::ShowMessage(nullptr);
        // Each where the focus starts: OK, and the list for copying.
        QTest::keyClick(about->cmdOK, key);
        QTest::keyClick(list->txtContent, key);
        flushDeletes();
        EXPECT_TRUE(about.isNull()) << key;
        EXPECT_TRUE(list.isNull()) << key;
    }
    // Neither key press reached the About window's web button, since no page was asked for.
    EXPECT_TRUE(testenv::shell().opened.isEmpty());
}

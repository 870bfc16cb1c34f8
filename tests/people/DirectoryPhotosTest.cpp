/*
 * Exercises the directory screen's photo tab, e-mail button, tracking tab and profile printing.
 * Each test clicks buttons, then checks what ends up in the database, the photo folder, the
 * MugShot pixmap and the scripted message and file dialogs. DirectoryPhotos builds on
 * DirectoryFixture with helpers for clicking a tab, reading the shown pixmap, reading a person's
 * stored photo path and listing the attendance record. Source pictures are written into a 'picked'
 * folder under the program folder, so every copy has a real file to read. Before each cmdNewPhoto
 * click, the file dialog double is scripted with the name it will return.
 */
#include "tests/people/DirectoryFixture.h"

#include "people/PhotoTab.h"
#include "shell/PhotoPath.h"
#include "shell/ShowReport.h"
#include "platform/report/Registry.h"
#include "platform/ui/Services.h"
#include "tests/support/ScreenDoubles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QScopeGuard>
#include <QTabBar>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A picture of one colour, outside the photo folder, as a user would pick it.
QString picture(const QString& name, QSize size = {800, 400}, QColor colour = Qt::darkGreen)
{
    // mkpath also succeeds when the folder already exists, so every call can make it without
    // checking first. Because the folder is not PhotoFolder(), the copy made by cmdNewPhoto is
    // always a separate file.
    QDir(testenv::programFolder()).mkpath(QStringLiteral("picked"));
    const QString path = testenv::programFile(QStringLiteral("picked/") + name);
    // A single fill of an RGB32 image makes every pixel one colour. Later checks read pixel (0, 0)
    // of a copy to tell which picked picture it came from.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // A failed save is only flagged, not fatal, and the path is returned anyway.
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

// A named pipe, watched: whoever opens it to read is noticed and let go at once (the watch
// opens the other end and closes it), so that code which should never open it fails its test
// instead of hanging it.
class WatchedPipe {
public:
    // encodeName gives the local 8-bit form of the path that mkfifo and open take. The path is
    // stored before the thread starts, because the thread reads it.
    explicit WatchedPipe(const QString& path) : m_path(QFile::encodeName(path))
    {
        // 0600 gives read and write to the owner only. A leftover pipe at the same path makes
        // mkfifo fail, and this expectation reports the path.
        EXPECT_EQ(::mkfifo(m_path.constData(), 0600), 0) << m_path.constData();
        m_watch = std::thread([this] {
            while (!m_stop) {
                // With O_NONBLOCK, opening the write end fails while no reader has the pipe open.
                // So it succeeds only while some code sits blocked opening it to read. Opening
                // lets that reader's open return, and closing at once gives it end of file.
                const int end = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (end >= 0) {
                    m_opened = true;
                    ::close(end);
                }
                // The 2 ms pause keeps the loop from spinning a core, yet still frees a blocked
                // reader quickly.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    // Setting m_stop ends the loop within one pause, and the join keeps the thread from outliving
    // m_path.
    ~WatchedPipe()
    {
        m_stop = true;
        m_watch.join();
    }
    bool opened() const { return m_opened; }

private:
    QByteArray m_path;
    // Both flags are atomic because the watch thread and the test thread use them without a lock.
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_opened{false};
    std::thread m_watch;
};

// Gives the path the screen is expected to store for a copy: the name inside PhotoFolder(), in
// native separators, as compared with Youth_PhotoFile.
QString photoCopy(const QString& name)
{
    return QDir::toNativeSeparators(QDir(PhotoFolder()).filePath(name));
}

class DirectoryPhotos : public DirectoryFixture {
protected:
    // Clicking the tab's rectangle, rather than calling setCurrentIndex, runs whatever the screen
    // does on a user's tab change. settle() then lets queued events finish.
    void showTab(int tab)
    {
        QTabBar* bar = screen().SSTabCtl->bar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        settle();
    }
    // A null pixmap is what these tests treat as a blank photo box.
    QPixmap shownPhoto() { return screen().MugShot->pixmap(); }
    // Returns the raw column value, so a person never given a photo can be told apart as null.
    data::Variant storedPhoto(int id)
    {
        return db.value(
            QStringLiteral("SELECT Youth_PhotoFile FROM Youth WHERE Youth_ID = %1").arg(id));
    }
    QStringList record()
    {
        QStringList lines;
        for (int i = 0; i < screen().Attendance_Record->count(); ++i)
            lines << screen().Attendance_Record->item(i)->text();
        return lines;
    }
    // Yields an empty string when nothing was shown, so last() is never read from an empty list.
    QString lastMessage()
    {
        return testenv::messages().shown().empty() ? QString() : testenv::messages().last().text;
    }
};

TEST_F(DirectoryPhotos, AddNewPhotoCopiesThePickedPictureUnderThePersonsId)
{
    db.addPerson("Ann", "Adams");
    const int bob = db.addPerson("Bob", "Baker");
    open();
    click("cmdNext");
    showTab(3);
    ASSERT_TRUE(screen().cmdNewPhoto->isVisible());

    // A cancelled dialog changes nothing.
    testenv::files().scriptFileName(QString());
    click("cmdNewPhoto");
    // Exactly one dialog is asked for, and its title, filter string and filter index are checked
    // as passed.
    ASSERT_EQ(testenv::files().asked().size(), 1u);
    const auto& asked = testenv::files().asked().front();
    EXPECT_EQ(asked.title, "Select a Picture File to Submit");
    EXPECT_EQ(asked.filter, "All Files (*.*)|*.*|Graphics Files (*.gif, *.jpg, etc.)|*.gif; "
                            "*.jpg; *.tif; *.bmp");
    EXPECT_EQ(asked.filterIndex, 2);
    // A cancel must not even create the photo folder.
    EXPECT_FALSE(QFileInfo::exists(PhotoFolder()));
    EXPECT_TRUE(storedPhoto(bob).isNull());

    testenv::files().scriptFileName(picture("me.JPG", {800, 400}));
    click("cmdNewPhoto");
    // The copy is named by the person's id plus the picked file's extension, case kept. For
    // example, me.JPG picked for id 5 becomes 5.JPG.
    const QString copy = photoCopy(QStringLiteral("%1.JPG").arg(bob));
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_EQ(storedPhoto(bob).text(), copy);
    // Shown whole, in proportion, within the picture box.
    const QPixmap shown = shownPhoto();
    ASSERT_FALSE(shown.isNull());
    const QSize box = screen().MugShot->contentsRect().size();
    const QSizeF size = shown.deviceIndependentSize();
    EXPECT_LE(size.width(), box.width());
    EXPECT_LE(size.height(), box.height());
    // The source is 800 by 400, so a proportional fit keeps a width-to-height ratio of 2. The 0.02
    // allows for rounding to whole pixels.
    EXPECT_NEAR(size.width() / size.height(), 2.0, 0.02);

    // Picking again replaces the copy; the path stays.
    testenv::files().scriptFileName(picture("again.JPG", {100, 100}, Qt::blue));
    click("cmdNewPhoto");
    // The first picture was dark green and this one is blue, so a blue top-left pixel proves the
    // copy was overwritten.
    EXPECT_EQ(QImage(copy).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(storedPhoto(bob).text(), copy);
    EXPECT_TRUE(testenv::messages().shown().empty());
}

TEST_F(DirectoryPhotos, ANewPersonIsSavedFirstSoTheCopyCarriesTheNewId)
{
    db.addPerson("Ann", "Adams");
    open();
    click("cmdAdd");
    retype(11, "Cal");
    showTab(3);
    testenv::files().scriptFileName(picture("cal.png"));
    click("cmdNewPhoto");

    const int cal = db.value("SELECT Youth_ID FROM Youth WHERE Youth_FName = 'Cal'").number();
    ASSERT_GT(cal, 0);
    EXPECT_EQ(storedPhoto(cal).text(), photoCopy(QStringLiteral("%1.png").arg(cal)));
    EXPECT_TRUE(QFileInfo::exists(photoCopy(QStringLiteral("%1.png").arg(cal))));
    // The click must save the new person before copying. Otherwise the copy would be named from an
    // empty id, which is the '.png' ruled out here.
    EXPECT_FALSE(QFileInfo::exists(photoCopy(QStringLiteral(".png"))));
    EXPECT_EQ(currentId(), cal);
}

TEST_F(DirectoryPhotos, AFailedCopyIsToldAndLeavesThePersonAsItWas)
{
    const int ann = db.addPerson("Ann", "Adams");
    open();
    showTab(3);
    testenv::files().scriptFileName(picture("ann.png"));
    click("cmdNewPhoto");
    const QString copy = photoCopy(QStringLiteral("%1.png").arg(ann));
    ASSERT_EQ(storedPhoto(ann).text(), copy);

    // A file that is no picture.
    const QString notes = testenv::programFile(QStringLiteral("picked/notes.jpg"));
    {
        // Text under a .jpg name is rejected for its content, not its name. The message names the
        // source path in native form.
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("shopping list");
    }
    testenv::files().scriptFileName(notes);
    click("cmdNewPhoto");
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Critical);
    EXPECT_TRUE(lastMessage().contains(QDir::toNativeSeparators(notes)))
        << lastMessage().toStdString();
    EXPECT_EQ(storedPhoto(ann).text(), copy);
    // A copy under the rejected file's extension would show the bad file had been kept.
    EXPECT_FALSE(QFileInfo::exists(photoCopy(QStringLiteral("%1.jpg").arg(ann))));
    EXPECT_FALSE(shownPhoto().isNull()) << "the photo the person has stays on show";

    // A pipe is refused without being opened (opening it would wait for a writer for ever).
    const QString pipePath = testenv::programFile(QStringLiteral("picked/pipe.jpg"));
    {
        // The pipe lives only in this block, so its watch thread is joined before the message
        // checks. opened() is read while the watch still runs.
        WatchedPipe pipe(pipePath);
        testenv::messages().clear();
        testenv::files().scriptFileName(pipePath);
        click("cmdNewPhoto");
        EXPECT_FALSE(pipe.opened());
    }
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(lastMessage(), QDir::toNativeSeparators(pipePath) +
                                 " is not an ordinary file (a folder, a pipe or a device, for "
                                 "instance), so it cannot be used as a photo.");
    EXPECT_EQ(storedPhoto(ann).text(), copy);
    EXPECT_FALSE(shownPhoto().isNull());

    // A disk that fills up part-way through a copy over the earlier one: that one stays whole.
    testenv::messages().clear();
    testenv::files().scriptFileName(picture("again.png", {800, 400}, Qt::red));
    {
        // The full disk lasts only for this click. The dark green pixel read afterwards shows the
        // earlier copy was neither truncated nor replaced.
        testing_support::FullDisk disk;
        click("cmdNewPhoto");
    }
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(lastMessage(), QStringLiteral("The photo could not be copied to ") + copy +
                                 QStringLiteral(": ") + testing_support::FullDisk::reason());
    EXPECT_EQ(QImage(copy).pixelColor(0, 0), QColor(Qt::darkGreen));
    EXPECT_EQ(storedPhoto(ann).text(), copy);
    EXPECT_FALSE(shownPhoto().isNull());

    // A data file that refuses the new path: the person keeps the path it had, also once the
    // screen is left.
    db.exec("CREATE TRIGGER refuse_update BEFORE UPDATE ON Youth "
            "BEGIN SELECT RAISE(ABORT, 'The data file refused the change'); END");
    // The trigger just created aborts every UPDATE of Youth, which is how saving the new path is
    // made to fail.
    testenv::messages().clear();
    testenv::files().scriptFileName(picture("other.bmp"));
    click("cmdNewPhoto");
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_TRUE(lastMessage().contains("The data file refused the change"));
    EXPECT_FALSE(shownPhoto().isNull());
    // The trigger is dropped before leaving so a save on leave could succeed. The stored path must
    // still be the old one, so the refused path was not kept pending.
    db.exec("DROP TRIGGER refuse_update");
    leave();
    EXPECT_EQ(storedPhoto(ann).text(), copy);
}

TEST_F(DirectoryPhotos, EveryMoveShowsThePersonsPhotoOrABlankOneWithoutAWord)
{
    QDir(testenv::programFolder()).mkpath(QStringLiteral("Photos"));
    // 7.png is a valid picture and 8.jpg holds text, so only Ann's photo can load. Bob has no
    // path, Cal's 6.png does not exist, and Dee's file is no picture.
    QImage(300, 200, QImage::Format_RGB32).save(QDir(PhotoFolder()).filePath("7.png"));
    {
        QFile broken(QDir(PhotoFolder()).filePath("8.jpg"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
    }
    // A path written on another computer finds the copy in this program's photo folder.
    db.addPerson("Ann", "Adams",
                 {{"Youth_PhotoFile", "C:\\Program Files\\Corvessa\\Photos\\7.png"}});
    db.addPerson("Bob", "Baker");
    db.addPerson("Cal", "Cole",
                 {{"Youth_PhotoFile", "C:\\Program Files\\Corvessa\\Photos\\6.png"}});
    db.addPerson("Dee", "Dunn",
                 {{"Youth_PhotoFile", "C:\\Program Files\\Corvessa\\Photos\\8.jpg"}});
    open();
    showTab(3);
    EXPECT_FALSE(shownPhoto().isNull());
    // Each of the three moves must blank the box rather than keep the previous person's photo, and
    // must do so without a message.
    for (int i = 0; i < 3; ++i) {
        click("cmdNext");
        EXPECT_TRUE(shownPhoto().isNull()) << i;
    }
    click("cmdFirst");
    EXPECT_FALSE(shownPhoto().isNull());
    EXPECT_TRUE(testenv::messages().shown().empty());
}

TEST_F(DirectoryPhotos, RemovePhotoAsksThenDeletesTheCopyAndClearsThePathWithTheNextSave)
{
    const int ann = db.addPerson("Ann", "Adams");
    db.addPerson("Bob", "Baker");
    open();
    showTab(3);
    testenv::files().scriptFileName(picture("ann.png"));
    click("cmdNewPhoto");
    const QString copy = photoCopy(QStringLiteral("%1.png").arg(ann));
    ASSERT_TRUE(QFileInfo::exists(copy));

    // Bob has no photo: nothing is asked.
    click("cmdNext");
    // Bob has no stored path, so no question is asked.
    click("cmdDelPhoto");
    EXPECT_TRUE(testenv::messages().shown().empty());

    // Cancel keeps it.
    click("cmdPrevious");
    // The scripted Cancel covers this one click; the next click is answered OK, as the copy's
    // removal shows.
    testenv::messages().scriptAnswer(ui::Answer::Cancel);
    click("cmdDelPhoto");
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::QuestionOkCancel);
    EXPECT_EQ(testenv::messages().last().title, "Remove Photo?");
    EXPECT_EQ(lastMessage(), "You have chosen to remove the photo from this person's record.  "
                             "Click OK to remove the photo or cancel to abort.");
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_FALSE(shownPhoto().isNull());

    // OK deletes the copy at once; the path goes with the next save.
    click("cmdDelPhoto");
    // The file goes at once, but the column keeps the old path until cmdUpdate saves the row.
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(shownPhoto().isNull());
    EXPECT_EQ(storedPhoto(ann).text(), copy);
    click("cmdUpdate");
    EXPECT_TRUE(storedPhoto(ann).isNull());
}

TEST_F(DirectoryPhotos, WithoutThePhotoColumnThereIsNoPhotoTab)
{
    db.addPerson("Ann", "Adams");
    // Dropping the column before open() is what makes the screen hide tab 3 and skip photos on
    // every move without complaint.
    db.exec("ALTER TABLE Youth DROP COLUMN Youth_PhotoFile");
    open();
    EXPECT_FALSE(screen().SSTabCtl->isTabVisible(3));
    click("cmdNext");
    EXPECT_TRUE(testenv::messages().shown().empty());
}

TEST_F(DirectoryPhotos, SendEmailChecksTheAddressAndHandsItToTheDesktop)
{
    db.addPerson("Ann", "Adams");
    open();

    // An empty box does nothing.
    click("cmdEmail");
    EXPECT_TRUE(testenv::messages().shown().empty());
    EXPECT_TRUE(testenv::shell().opened.isEmpty());

    // An address without a full stop after the at sign: one message, no link.
    type(8, "ann@home");
    click("cmdEmail");
    settle();
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Critical);
    EXPECT_EQ(testenv::messages().last().title, "Invalid E-mail Address");
    EXPECT_EQ(lastMessage(), "This is not a valid e-mail address in the form "
                             "'someone@mail.example'.  No message can be sent.");
    EXPECT_TRUE(testenv::shell().opened.isEmpty());

    // A valid one becomes a link; what would change the link is encoded.
    testenv::messages().clear();
    // The space, question mark and equals sign become %20, %3F and %3D, so the typed text cannot
    // add a cc field to the link.
    retype(8, "ann adams@mail.example?cc=x");
    click("cmdEmail");
    settle();
    EXPECT_TRUE(testenv::messages().shown().empty());
    EXPECT_EQ(testenv::shell().opened, QStringList({"mailto:ann%20adams@mail.example%3Fcc%3Dx"}));

    // No mail program takes the link: one message, naming the address.
    testenv::shell().succeed = false;
    retype(8, "ann@mail.example");
    click("cmdEmail");
    settle();
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_TRUE(lastMessage().contains("ann@mail.example"));
}

TEST_F(DirectoryPhotos, TheTrackingTabListsTheLast26WeeksOfThePersonShown)
{
    const int ann = db.addPerson("Ann", "Adams");
    db.addPerson("Bob", "Baker");
    const int recent = db.addMeeting(QDate(2024, 5, 12));
    db.addMeeting(QDate(2024, 5, 5));
    db.attend(recent, {ann});
    open();
    showTab(2);
    EXPECT_TRUE(screen().Attendance_Record->isVisible());
    // Lines run newest meeting first, one per meeting, with Ann present only at the later one.
    EXPECT_EQ(record(), QStringList({"05/12/2024 -  PRESENT", "05/05/2024 -  Absent"}));
    key(Qt::Key_Down);
    // Bob, reached by Down, shows no lines at all, not two Absent ones.
    EXPECT_EQ(record(), QStringList());
    key(Qt::Key_Up);
    EXPECT_EQ(record().size(), 2);
    click("cmdAdd");
    // A new person has no record, so the list is cleared.
    EXPECT_EQ(record(), QStringList());
}

// The profile sheet double: notes the person it was created for.
int g_profilePerson = -1;

TEST_F(DirectoryPhotos, PrintProfileSavesThePersonAndShowsTheSheetForItsId)
{
    const int ann = db.addPerson("Ann", "Adams");
    db.addPerson("Bob", "Baker");
    open();
    // With no profile layout registered the button is disabled. leave() closes the screen so it
    // reopens with the registrations below in place.
    EXPECT_FALSE(button("cmdPrintProfile")->isEnabled()) << "no profile sheet to print";
    leave();

    testing_support::ScreenLog log;
    ScreenRegistry::registerScreen(QStringLiteral("frmCustomActiveReportsPreview"),
                                   [&log] { return new testing_support::RecordingPreview(log); });
    // The layout factory runs when the sheet is built. It notes SelectedYouthID at that moment,
    // which tells the test which person was printed.
    report::registerLayout(frmDirectory::kProfileLayout, [] {
        g_profilePerson = program().SelectedYouthID;
        return std::make_shared<testing_support::CaptionOnlyReport>("Member Profile");
    });
    // The guard undoes both registrations even when an ASSERT ends the test early, so later tests
    // see neither.
    const auto unregister = qScopeGuard([] {
        report::unregisterLayout(frmDirectory::kProfileLayout);
        ScreenRegistry::unregisterScreen(QStringLiteral("frmCustomActiveReportsPreview"));
    });
    open();
    // The typed address makes the person edited. Printing must save it first, as the stored
    // address shows.
    type(0, "1 Main St");
    click("cmdPrintProfile");
    EXPECT_EQ(g_profilePerson, ann);
    EXPECT_TRUE(log.events.contains("report Member Profile"));
    EXPECT_EQ(
        db.value(QStringLiteral("SELECT Youth_Address1 FROM Youth WHERE Youth_ID = %1").arg(ann))
            .text(),
        "1 Main St");

    // Closing the preview comes back to the person printed.
    auto* preview = qobject_cast<testing_support::RecordingPreview*>(main().CurrentForm());
    ASSERT_NE(preview, nullptr);
    preview->CloseByUser();
    // Closing only schedules deletion of the preview. Sending DeferredDelete events now runs it,
    // so the directory is back before currentId() is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(currentId(), ann);

    // A new person is saved first and printed under its new id.
    click("cmdAdd");
    retype(11, "Cal");
    // Cal is unsaved here; the id noted by the layout must be the one the save gave him.
    click("cmdPrintProfile");
    const int cal = db.value("SELECT Youth_ID FROM Youth WHERE Youth_FName = 'Cal'").number();
    EXPECT_GT(cal, 0);
    EXPECT_EQ(g_profilePerson, cal);
}

} // namespace

#include "shell/Branding.h"

#include "shell/TryStep.h"
#include "platform/ui/Services.h"

#include "Version.h"

#include <QPainter>
#include <QPixmap>

void OpenMakerPage(const QString& address)
{
    // Stays false unless openUrl reports success, so every other outcome leads to the message.
    bool opened = false;
    TryStep("Opening a web page", [&] { opened = ui::shell().openUrl(address); });
    if (!opened)
        ui::critical(QStringLiteral("Corvessa was unable to open the web page for you: no web "
                                    "browser could be opened.  You can type the address into "
                                    "your web browser instead:\n\n") +
                     address);
}

QString VersionText()
{
    return QStringLiteral("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

QString CopyrightLine()
{
    // The year comes from the service clock, so a test clock fixes it.
    return QStringLiteral("Copyright \u00A9 1999-%1 %2").arg(ui::today().year()).arg(kMakerName);
}

QIcon ProgramIcon()
{
    QIcon icon;
    // Each size is drawn on its own, so the icon has a crisp image for each size a caller asks
    // for.
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x4e, 0x79));
        // Inset by half a pixel so the antialiased edge stays inside the pixmap.
        p.drawEllipse(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
        QFont font = p.font();
        font.setBold(true);
        // The letter is 5/8 of the icon: 20 pixels at 32.
        font.setPixelSize(size * 5 / 8);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("C"));
        icon.addPixmap(pixmap);
    }
    return icon;
}

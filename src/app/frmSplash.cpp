/*
 * Builds a frameless dialog with the logo, version, revision and credit, and closes it again
 * without help from the caller. The constructor also starts the timer, so the display time counts
 * from construction and not from the moment the dialog is shown. The timer's tick and a click on
 * the picture both end in finish().
 */
#include "app/frmSplash.h"

#include "output/roundlogo.h"
#include "platform/services.h"
#include "platform/twips.h"
#include "version.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

// Only the major number is padded and no separator is put between the two: 12 and 34 give
// "001234".
QString frmSplash::versionText(int major, int minor)
{
    return QStringLiteral("%1%2").arg(major, 4, 10, QLatin1Char('0')).arg(minor);
}

frmSplash::frmSplash(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      picture(new QLabel(this)), lblVersion(new QLabel(this)), lblRevision(new QLabel(this)),
      lblMakerMark(new QLabel(this)), lblCredit(new QLabel(this)), Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QString());
    setFont(platform::verdana(9));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(192, 205, 133));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);

    picture->setObjectName(QStringLiteral("Picture1"));
    // The logo is scaled to fit a 5200 by 2600 box without distortion. The label's larger minimum
    // size below leaves some margin around it.
    picture->setPixmap(QPixmap::fromImage(output::roundLogo()).scaled(
        platform::tw(5200), platform::tw(2600), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture->setAlignment(Qt::AlignCenter);
    picture->setMinimumSize(platform::tw(5600), platform::tw(2700));
    picture->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the dialog watches the label's events through
    // eventFilter().
    picture->installEventFilter(this);

    // Load: timer, year, version, revision.
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2555);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::finish);
    Timer1->start();

    const QString year = platform::clock().localNow().toString(QStringLiteral("yyyy"));
    // Starts as a copy of the dialog's palette, so the version labels keep the same background and
    // differ only in text colour.
    QPalette purple = colours;
    purple.setColor(QPalette::WindowText, QColor(128, 0, 128));
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setText(QStringLiteral("Versie : ") + versionText(VersionMajor, VersionMinor));
    lblRevision->setObjectName(QStringLiteral("lblRevision"));
    lblRevision->setText(QStringLiteral("Revisie nummer : ") + QString::number(VersionRevision));
    for (QLabel *label : {lblVersion, lblRevision}) {
        label->setFont(platform::verdana(9, true));
        label->setPalette(purple);
    }
    lblMakerMark->setObjectName(QStringLiteral("lblMakerMark"));
    lblMakerMark->setText(QStringLiteral("© De makers van Netvoerder ") + year);
    lblCredit->setObjectName(QStringLiteral("lblCredit"));
    lblCredit->setText(QStringLiteral("Gemaakt voor netvoerders, door radioamateurs."));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    auto *versionLine = new QHBoxLayout;
    versionLine->addWidget(lblVersion);
    versionLine->addStretch();
    versionLine->addWidget(lblRevision);
    layout->addLayout(versionLine);
    auto *makerLine = new QHBoxLayout;
    makerLine->addWidget(lblMakerMark);
    makerLine->addStretch();
    makerLine->addWidget(lblCredit);
    layout->addLayout(makerLine);
}

void frmSplash::finish()
{
    // A QTimer repeats unless told otherwise. Without the stop that follows, later ticks would
    // call finish() again on a dialog that is already closed.
    Timer1->setInterval(1);
    Timer1->stop();
    close();
}

bool frmSplash::eventFilter(QObject *watched, QEvent *event)
{
    // The button is not tested, so a release of the right button closes the splash too. Returning
    // true keeps the event from the label; other events go on to QDialog.
    if (watched == picture && event->type() == QEvent::MouseButtonRelease) {
        finish();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace app

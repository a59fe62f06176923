/*
 * Lets the user pick the callbook service, try the login and save it. Trying uses a CallbookClient
 * of the dialog's own, so the lookups that are running keep their session and password. Saving
 * goes in a fixed order: the settings file, then the lookups' setup, then the keyring, and last
 * the password to the lookups. Keyring and login answer through callbacks, and setBusy() bars a
 * second try or save until they do.
 */
#include "callbook/callbooksettingsdialog.h"

#include "callbook/callbookclient.h"
#include "callbook/callbooklookups.h"
#include "platform/keyring.h"
#include "platform/messages.h"
#include "settings/settingsfiles.h"
#include "settings/webaddresses.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace callbook {

namespace {

const QString Title = QStringLiteral("Callbook");

// The index follows the order of the items added to cboService, and indexOf() is its inverse: 1 is
// HamQTH, 2 is QRZ.com. A new service needs a place in all three. Any other index, also the -1 of
// an empty selection, means none.
settings::CallbookService serviceAt(int index)
{
    switch (index) {
    case 1: return settings::CallbookService::HamQth;
    case 2: return settings::CallbookService::Qrz;
    default: return settings::CallbookService::None;
    }
}

int indexOf(settings::CallbookService service)
{
    switch (service) {
    case settings::CallbookService::HamQth: return 1;
    case settings::CallbookService::Qrz: return 2;
    case settings::CallbookService::None: break;
    }
    return 0;
}

} // namespace

CallbookSettingsDialog::CallbookSettingsDialog(settings::SettingsFiles &settings, CallbookLookups &lookups,
                                               QWidget *parent)
    : QDialog(parent), settings_(settings), lookups_(lookups)
{
    setObjectName(QStringLiteral("callbookSettings"));
    setWindowTitle(Title);
    auto *column = new QVBoxLayout(this);
    auto *explanation = new QLabel(
        QStringLiteral("Een bezoeker die niet in de HAM-lijst staat, krijgt naam, QTH en afstand uit een online "
                       "callbook. Het wachtwoord wordt alleen in de sleutelbos van het bureaublad bewaard."),
        this);
    explanation->setWordWrap(true);
    column->addWidget(explanation);

    auto *form = new QFormLayout;
    cboService = new QComboBox(this);
    cboService->setObjectName(QStringLiteral("cboService"));
    cboService->addItems({QStringLiteral("Geen"), QStringLiteral("HamQTH"), QStringLiteral("QRZ.com")});
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    // The field starts empty even when a password is kept, because save() takes an empty field to
    // mean that nothing changes.
    txtPassword->setPlaceholderText(QStringLiteral("leeg: het bewaarde wachtwoord blijft"));
    form->addRow(QStringLiteral("&Dienst:"), cboService);
    form->addRow(QStringLiteral("&Gebruikersnaam:"), txtUserName);
    form->addRow(QStringLiteral("&Wachtwoord:"), txtPassword);
    column->addLayout(form);

    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);
    column->addWidget(lblResult);

    auto *buttons = new QHBoxLayout;
    cmdProberen = new QPushButton(QStringLiteral("&Proberen"), this);
    cmdProberen->setObjectName(QStringLiteral("cmdProberen"));
    cmdOpslaan = new QPushButton(QStringLiteral("&Opslaan"), this);
    cmdOpslaan->setObjectName(QStringLiteral("cmdOpslaan"));
    // Enter in a text field thus saves; trying the login takes its own button.
    cmdOpslaan->setDefault(true);
    cmdAnnuleren = new QPushButton(QStringLiteral("&Annuleren"), this);
    cmdAnnuleren->setObjectName(QStringLiteral("cmdAnnuleren"));
    buttons->addWidget(cmdProberen);
    buttons->addStretch();
    buttons->addWidget(cmdOpslaan);
    buttons->addWidget(cmdAnnuleren);
    column->addLayout(buttons);
    setMinimumWidth(440);

    // Only service and user name come from the settings; they are filled in before the user sees
    // the window.
    const settings::CallbookSetup setup = settings_.callbookSetup();
    cboService->setCurrentIndex(indexOf(setup.service));
    txtUserName->setText(setup.userName);

    connect(cmdProberen, &QPushButton::clicked, this, &CallbookSettingsDialog::tryLogin);
    connect(cmdOpslaan, &QPushButton::clicked, this, &CallbookSettingsDialog::save);
    connect(cmdAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
}

CallbookSettingsDialog::~CallbookSettingsDialog() = default;

// Reads the widgets, not the settings, so trying a login works before anything is saved. The user
// name is trimmed here, for the try as well as for the file and the keyring key.
settings::CallbookSetup CallbookSettingsDialog::shownSetup() const
{
    return {serviceAt(cboService->currentIndex()), txtUserName->text().trimmed()};
}

void CallbookSettingsDialog::showResult(const QString &text)
{
    lblResult->setText(text);
}

// Cancel stays enabled, so the user can leave while a server or the keyring is slow.
void CallbookSettingsDialog::setBusy(bool busy)
{
    cmdProberen->setEnabled(!busy);
    cmdOpslaan->setEnabled(!busy);
}

// A typed password goes before the kept one, so a new password can be tested before it replaces
// the old. Nothing is stored by trying.
void CallbookSettingsDialog::tryLogin()
{
    const settings::CallbookSetup setup = shownSetup();
    // Without a service and user name there is neither an address nor a keyring key to work with.
    if (!setup.isSetUp()) {
        showResult(QStringLiteral("Kies eerst een dienst en vul de gebruikersnaam in."));
        return;
    }
    if (!txtPassword->text().isEmpty()) {
        tryWith(txtPassword->text());
        return;
    }
    // No password typed: the one kept in the keyring is tried.
    setBusy(true);
    // The key is made from the setup on screen: after choosing another service or user name, the
    // password kept for that combination is read, not that of the saved setup.
    platform::keyring().read(CallbookLookups::keyringKey(setup), this, [this](const platform::KeyringAnswer &answer) {
        // Released first, because the early return below would otherwise leave the buttons
        // disabled; tryWith() sets it again when it goes on.
        setBusy(false);
        // An empty secret is treated as none, since logging in with it cannot succeed.
        if (answer.outcome != platform::KeyringAnswer::Outcome::Done || answer.secret.isEmpty()) {
            showResult(QStringLiteral("Vul eerst het wachtwoord in."));
            return;
        }
        tryWith(answer.secret);
    });
}

// Logs in once with the given password and shows the outcome in lblResult. The outcome comes back
// later through the signal, so this returns while the buttons are still disabled.
void CallbookSettingsDialog::tryWith(const QString &password)
{
    const settings::CallbookSetup setup = shownSetup();
    const QString address = settings::callbookAddress(setup.service, settings::webAddresses());
    // Each try gets a new client. Deleting the former one also ends its connection, so a late
    // outcome of an earlier try cannot overwrite the result of this one. On the first try tester_
    // is null, which delete accepts.
    delete tester_;
    tester_ = new CallbookClient(this);
    // No timeout is given, so the 5000 ms default of CallbookLogin applies.
    tester_->setLogin({setup.service, setup.userName, password, QUrl(address)});
    // Connected before tryLogin() is called, so the outcome cannot come before there is a
    // receiver.
    connect(tester_, &CallbookClient::loginTried, this, [this](Outcome outcome) {
        setBusy(false);
        if (outcome == Outcome::LoggedIn)
            showResult(QStringLiteral("Aanmelden bij %1 gelukt.").arg(settings::callbookServiceName(shownSetup().service)));
        else
            showResult(QStringLiteral("Aanmelden mislukt: %1.").arg(causeOf(outcome)));
    });
    setBusy(true);
    showResult(QStringLiteral("Bezig met aanmelden..."));
    tester_->tryLogin();
}

// Closes the dialog only when all is done. When the settings file cannot be written it stops
// before the lookups or the keyring are touched, and the dialog stays open with what was typed.
void CallbookSettingsDialog::save()
{
    const settings::CallbookSetup setup = shownSetup();
    // The checked writer tells the user itself when the file cannot be written.
    if (!settings_.writeCallbookSetup(setup))
        return;
    const QUrl address(settings::callbookAddress(setup.service, settings::webAddresses()));
    // Must come before setPassword() below: a changed setup makes the lookups forget their
    // password, and they log in with the setup they hold at that moment.
    lookups_.setSetup(setup, address);
    const QString password = txtPassword->text();
    // With an empty field the keyring entry stays as it is. With no service chosen there is no
    // login to keep a typed password for, so it is not stored.
    if (password.isEmpty() || !setup.isSetUp()) {
        accept();
        return;
    }
    setBusy(true);
    // The password is captured by value, because this method has returned by the time the keyring
    // answers.
    platform::keyring().write(CallbookLookups::keyringKey(setup), password, this,
                              [this, password](const platform::KeyringAnswer &answer) {
                                  setBusy(false);
                                  if (answer.outcome != platform::KeyringAnswer::Outcome::Done)
                                      platform::showMessage(
                                          QStringLiteral("Dit bureaublad heeft geen sleutelbos waarin het wachtwoord "
                                                         "bewaard kan worden. Het wordt alleen onthouden tot het "
                                                         "programma sluit."),
                                          Title, platform::MessageIcon::Information);
                                  // Done whether or not the keyring took it: with a keyring this
                                  // saves reading it back, without one it is the only place the
                                  // password lives.
                                  lookups_.setPassword(password);
                                  accept();
                              });
}

} // namespace callbook

#pragma once

// The main window's own controls (header, buttons, clock, navigator, timer
// line, menus and timers), found by objectName as a user finds them by
// sight, never through the window's members. The rows of the sheet are in
// sheetcontrols.h.

#include "platform/recordnavigator.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace testsupport {

template<typename Control>
Control *mainControl(const QObject &window, const char *name)
{
    auto *control = window.findChild<Control *>(QLatin1String(name));
    Q_ASSERT_X(control, "mainControl", name);
    return control;
}

// txtRondeNR, txtNetvoerderCall, txtNetvoerderNaam, txtDatum, txtGroepsCall,
// txtLocatie, txtFrequentie, txtBand, txtGridHome.
inline QLineEdit *headerBox(const QWidget &window, const char *name)
{
    return mainControl<QLineEdit>(window, name);
}
// Command1 ("Deelnemer Toevoegen"), Command2 ("Notities"), Command3 ("wis").
inline QPushButton *mainButton(const QWidget &window, const char *name)
{
    return mainControl<QPushButton>(window, name);
}
// lblKlok, lblUTC, lblWeek, Label5 (the timer line) and the other labels.
inline QLabel *mainLabel(const QWidget &window, const char *name)
{
    return mainControl<QLabel>(window, name);
}
// ProgressBar1, the planned time used.
inline QProgressBar *progressBar(const QWidget &window)
{
    return mainControl<QProgressBar>(window, "ProgressBar1");
}
// Data1, the navigator through the stored rounds.
inline platform::RecordNavigator *navigator(const QWidget &window)
{
    return mainControl<platform::RecordNavigator>(window, "Data1");
}
// A menu of the menu bar ("opties", "apps") or an item in it ("nieuweronde",
// "verwijderronde", "rondetijd" …), by its objectName.
inline QMenu *menu(const QMainWindow &window, const char *name)
{
    return mainControl<QMenu>(*window.menuBar(), name);
}
inline QAction *menuItem(const QMainWindow &window, const char *name)
{
    return mainControl<QAction>(*window.menuBar(), name);
}
// tmrSplash, tmrRonde, startupTimer, Timer1 (the clock).
inline QTimer *mainTimer(const QObject &window, const char *name)
{
    return mainControl<QTimer>(window, name);
}

} // namespace testsupport

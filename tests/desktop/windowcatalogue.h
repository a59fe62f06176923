#pragma once

// Every window of the program, built on a demo program folder and shown
// (off screen) in a busy state: a round under way with turns, a listening
// station, the longest captions the program writes into its labels.

#include "output/printerservice.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QWidget;

namespace testsupport {
struct Program;
}

class WindowCatalogue {
public:
    WindowCatalogue();
    ~WindowCatalogue();

    static QStringList names();
    // Builds and shows the named window; it lives until the next call or
    // until the catalogue goes.
    QWidget *open(const QString &name);

private:
    QWidget *busyMainWindow();

    QTemporaryDir dir_;
    std::unique_ptr<testsupport::Program> program_;
    output::PrinterService printers_;
    std::unique_ptr<QWidget> shown_;
};

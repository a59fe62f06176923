#pragma once

#include "output/printer.h"

#include <QList>
#include <QSize>
#include <optional>

namespace output {

// A printer that keeps every operation instead of printing, for checking
// what a printout draws. It can be told to fail at a given operation.
class RecordingPrinter : public Printer {
public:
    enum class Kind { Orientation, Text, Line, Picture, EndDoc };

    struct Operation {
        Kind kind = Kind::Text;
        int x = 0;
        int y = 0;
        int x2 = 0;            // Line: the end point; Picture: width and height
        int y2 = 0;
        QString text;          // Text
        PrintFont font;        // Text
        QColor color;          // Text and Line
        QSize pictureSize;     // Picture: the size of the picture handed over
        PageOrientation orientation = PageOrientation::Portrait;
    };

    explicit RecordingPrinter(QString deviceName = QStringLiteral("Opnameprinter"));

    QString deviceName() const override { return deviceName_; }
    void setFileProposal(const QString &title, const QString &fileName) override;

    // Makes an operation fail once with the error: 0 is the next operation,
    // 1 the one after it, and so on.
    void failAt(int operationIndex, PrinterError error);

    QList<Operation> operations;
    QString proposalTitle;
    QString proposalFileName;

    // The texts drawn, in order.
    QStringList texts() const;
    // The operations of each finished document.
    QList<QList<Operation>> documents() const;
    int documentCount() const;

    // One line of a font of this size, in twips.
    static int lineHeightFor(double points) { return qRound(points * 24); }
    // The width of a text in Verdana of this size, in twips, from the
    // typeface's average widths of blanks, digits and letters.
    static int textWidthFor(const QString &text, double points);

protected:
    void applyOrientation(PageOrientation orientation) override;
    void drawText(int x, int y, const QString &text) override;
    int lineHeight() override { return lineHeightFor(font().size); }
    int measureText(const QString &text) override { return textWidthFor(text, font().size); }
    void drawLine(int x1, int y1, int x2, int y2, const QColor &color) override;
    void drawPicture(const QImage &picture, int x, int y, int width, int height) override;
    void finishDocument() override;

private:
    void record(Operation operation);

    QString deviceName_;
    int attempted_ = 0;
    std::optional<int> failIndex_;
    PrinterError failure_;
};

} // namespace output

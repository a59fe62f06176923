#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <exception>

namespace output {

// The printer service's own error number: a printer that cannot be reached
// or refuses the job. The PDF export passes over it without a message.
constexpr int PrinterErrorNumber = 482;
// A file that cannot be written (the PDF printer's target).
constexpr int FileAccessErrorNumber = 75;

struct PrinterError {
    int number = PrinterErrorNumber;
    QString description;
};

// Thrown by a printer operation that failed.
class PrinterFailure : public std::exception {
public:
    explicit PrinterFailure(PrinterError error) : error_(std::move(error)) {}
    const PrinterError &error() const { return error_; }
    int number() const { return error_.number; }
    const QString &description() const { return error_.description; }
    const char *what() const noexcept override { return "printer failure"; }

private:
    PrinterError error_;
};

enum class PageOrientation { Portrait = 1, Landscape = 2 };

struct PrintFont {
    QString name = QStringLiteral("Verdana");
    double size = 10;
    bool bold = false;
    bool operator==(const PrintFont &other) const
    {
        return name == other.name && qFuzzyCompare(size, other.size) && bold == other.bold;
    }
};

// One printer as the program draws on it: absolute positions in twips from
// the top left of the printable area, one page per document. The first
// drawing operation starts a document and endDoc() hands it over; the next
// drawing starts a new one. Font, colour and position stay as set until
// changed or until endDoc(), which sets them back for the next page: Verdana
// 10, black, the top left corner (the orientation is set by each printout
// that needs one). A failing operation throws PrinterFailure.
class Printer {
public:
    virtual ~Printer() = default;

    virtual QString deviceName() const = 0;

    // Printers that write a file ask for its name when a document starts;
    // this is the title and the proposed name of that question. Others
    // ignore it.
    virtual void setFileProposal(const QString &title, const QString &fileName);

    void setOrientation(PageOrientation orientation);
    PageOrientation orientation() const { return orientation_; }

    void setFontName(const QString &name) { font_.name = name; }
    void setFontSize(double points) { font_.size = points; }
    void setFontBold(bool bold) { font_.bold = bold; }
    void setForeColor(const QColor &color) { foreColor_ = color; }
    const PrintFont &font() const { return font_; }
    const QColor &foreColor() const { return foreColor_; }

    // The width of the text in the current font, in twips.
    int textWidth(const QString &text) { return measureText(text); }

    void setCurrentX(int twips) { currentX_ = twips; }
    void setCurrentY(int twips) { currentY_ = twips; }
    int currentX() const { return currentX_; }
    int currentY() const { return currentY_; }

    // Draws the text with its top left corner at the current position, then
    // moves to the start of the next line: x to the left edge, y down by one
    // line of the current font.
    void print(const QString &text);
    void line(int x1, int y1, int x2, int y2, const QColor &color);
    // The picture scaled into the box.
    void paintPicture(const QImage &picture, int x, int y, int width, int height);
    void endDoc();

protected:
    virtual void applyOrientation(PageOrientation orientation) = 0;
    virtual void drawText(int x, int y, const QString &text) = 0;
    // The height of one line of font() in twips.
    virtual int lineHeight() = 0;
    virtual int measureText(const QString &text) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2, const QColor &color) = 0;
    virtual void drawPicture(const QImage &picture, int x, int y, int width, int height) = 0;
    virtual void finishDocument() = 0;

private:
    void resetState();

    PageOrientation orientation_ = PageOrientation::Portrait;
    PrintFont font_;
    QColor foreColor_ = Qt::black;
    int currentX_ = 0;
    int currentY_ = 0;
};

} // namespace output

#pragma once

// What a person would see wrong in a window: captions cut off, texts that
// do not stand out from their background.

#include <QStringList>

class QWidget;

// Every caption of the window's visible controls that does not fit its
// control, as "objectName \"text\": needs N px, has M px".
QStringList clippedCaptions(QWidget *window);

// Every text of the window's visible, enabled controls whose colour does not
// stand out from the colour behind it, as "objectName: contrast R".
QStringList unreadableTexts(QWidget *window);

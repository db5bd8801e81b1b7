#pragma once

#include <QIcon>
#include <QString>

class QLabel;
class QMovie;

// The program's pictures, decoded once per run. Constructing a QIcon from a file decodes the
// file there and then, so every button that made its own icon of the same picture decoded it
// again; icon() hands out copies of one icon per path, which share its decoded images.
// (QPixmap(path) needs no such help: Qt keeps loaded files in its pixmap cache.)
// GUI thread only.
namespace Pictures {

QIcon icon(const QString& path);

// Shows the movie on the label and plays it only while the label is visible: a hidden
// animation would go on decoding its frames for nothing. Each time the label comes into view
// the movie starts again from its first frame.
void playWhileVisible(QLabel* label, QMovie* movie);

} // namespace Pictures

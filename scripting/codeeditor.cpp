/*
 * Draws a plain text editor with a line number gutter, which is a child widget lying in the left
 * viewport margin. The base class's signals drive it: a changed block count resets the margin, a
 * scroll or repaint moves or redraws the gutter, and a cursor move renews the tint. The gutter's
 * paint event comes back to the editor, which alone knows the block positions.
 */
#include "scripting/codeeditor.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>

CodeEditor::CodeEditor(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_lineNumberArea(new LineNumberArea(this))
{
    connect(this, &CodeEditor::blockCountChanged, this, &CodeEditor::updateLineNumberAreaWidth);
    connect(this, &CodeEditor::updateRequest, this, &CodeEditor::updateLineNumberArea);
    connect(this, &CodeEditor::cursorPositionChanged, this, &CodeEditor::highlightCurrentLine);
    // No block count change has been signalled yet, so the first margin is set by hand.
    updateLineNumberAreaWidth(0);
    setEditMode(0);
}

void CodeEditor::setEditMode(int mode)
{
    if (mode == 0) {
        setReadOnly(true);
        setStyleSheet(QStringLiteral("background:#00f2f3;"));
    } else if (mode == 1) {
        setReadOnly(false);
        setStyleSheet(QStringLiteral("background:#ffffff;"));
    } else {
        // An unknown mode leaves the editor as it was.
        return;
    }
    // Switching modes does not move the cursor, so the tint must be renewed here.
    highlightCurrentLine();
}

int CodeEditor::lineNumberWidth()
{
    int digits = 1;
    int max = qMax(1, blockCount());
    // With 120 blocks, max goes 120, 12, 1 and digits ends at 3.
    while (max > 9) {
        max /= 10;
        ++digits;
    }
    return 10 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void CodeEditor::updateLineNumberAreaWidth(int /*newBlockCount*/)
{
    setViewportMargins(lineNumberWidth(), 0, 0, 0);
}

void CodeEditor::updateLineNumberArea(const QRect& rect, int dy)
{
    if (dy)
        m_lineNumberArea->scroll(0, dy);
    else
        m_lineNumberArea->update(0, rect.y(), m_lineNumberArea->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth(0);
}

void CodeEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect cr = contentsRect();
    m_lineNumberArea->setGeometry(QRect(cr.left(), cr.top(), lineNumberWidth(), cr.height()));
}

void CodeEditor::highlightCurrentLine()
{
    QList<QTextEdit::ExtraSelection> selections;
    if (!isReadOnly()) {
        QTextEdit::ExtraSelection selection;
        selection.format.setBackground(QColor(Qt::yellow).lighter(160));
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selection.cursor = textCursor();
        selection.cursor.clearSelection();
        selections.append(selection);
    }
    // When read-only the list is empty, which removes an earlier tint.
    setExtraSelections(selections);
}

void CodeEditor::paintLineNumbers(QPaintEvent* event)
{
    QPainter painter(m_lineNumberArea);
    painter.fillRect(event->rect(), QColor(QStringLiteral("#C7C9D6")));
    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber();
    // The content offset turns document coordinates into viewport ones, which the gutter shares
    // vertically.
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + int(blockBoundingRect(block).height());
    painter.setPen(QColor(QStringLiteral("#FFFFFF")));
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            // Block numbers start at 0; a wrapped block gets one number, at its first row.
            painter.drawText(0, top, m_lineNumberArea->width(), fontMetrics().height(),
                Qt::AlignHCenter, QString::number(number + 1));
        }
        block = block.next();
        top = bottom;
        bottom = top + int(blockBoundingRect(block).height());
        ++number;
    }
}

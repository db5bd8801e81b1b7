/*
 * Text is coloured one block at a time. The constructor builds a list of pattern and format pairs,
 * and highlightBlock applies them before painting block comments over the result. Block state 1
 * means a comment is still open at the block's end, 0 that none is; Qt goes on to the next block
 * when this state changes.
 */
#include "scripting/myhighlighter.h"

MyHighLighter::MyHighLighter(QTextDocument* parent)
    : QSyntaxHighlighter(parent)
    , m_commentStart(QStringLiteral("/\\*"))
    , m_commentEnd(QStringLiteral("\\*/"))
{
    m_keywordFormat.setForeground(Qt::darkBlue);
    m_keywordFormat.setFontWeight(QFont::Bold);
    static const char* const keywords[]
        = { "char", "class", "const", "double", "enum", "explicit", "friend", "inline", "int",
              "long", "namespace", "operator", "private", "protected", "public", "short", "signals",
              "signed", "slots", "static", "struct", "template", "typedef", "typename", "union",
              "unsigned", "virtual", "void", "volatile", "Kelvary", "api", "import", "from" };
    for (const char* word : keywords) {
        // The rule takes a copy of the format, so its colour and weight must be set before this.
        // The word boundaries keep "int" from matching inside "print".
        m_rules.append({ QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(word))),
            m_keywordFormat });
    }

    m_classFormat.setFontWeight(QFont::Bold);
    m_classFormat.setForeground(Qt::darkMagenta);
    m_rules.append({ QRegularExpression(QStringLiteral("\\bQ[A-Za-z]+\\b")), m_classFormat });

    m_singleLineCommentFormat.setForeground(Qt::red);
    m_rules.append({ QRegularExpression(QStringLiteral("//[^\n]*")), m_singleLineCommentFormat });

    m_multiLineCommentFormat.setForeground(Qt::red);

    m_quotationFormat.setForeground(Qt::darkGreen);
    m_rules.append({ QRegularExpression(QStringLiteral("\".*\"")), m_quotationFormat });

    m_functionFormat.setFontItalic(true);
    m_functionFormat.setForeground(Qt::blue);
    // The lookahead leaves the bracket uncoloured. Being last, this rule also replaces the keyword
    // format in "int(".
    m_rules.append(
        { QRegularExpression(QStringLiteral("\\b[A-Za-z0-9_]+(?=\\()")), m_functionFormat });
}

void MyHighLighter::highlightBlock(const QString& text)
{
    for (const Rule& rule : qAsConst(m_rules)) {
        QRegularExpressionMatchIterator it = rule.pattern.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            setFormat(match.capturedStart(), match.capturedLength(), rule.format);
        }
    }
    setCurrentBlockState(0);

    int start = 0;
    // The first block has previous state -1, so it searches for an opener; after state 1 the
    // comment continues from column 0.
    if (previousBlockState() != 1)
        start = text.indexOf(m_commentStart);
    while (start >= 0) {
        const QRegularExpressionMatch end = m_commentEnd.match(text, start);
        int length;
        if (!end.hasMatch()) {
            setCurrentBlockState(1);
            length = text.length() - start;
        } else {
            length = end.capturedEnd() - start;
        }
        setFormat(start, length, m_multiLineCommentFormat);
        start = text.indexOf(m_commentStart, start + length);
    }
}

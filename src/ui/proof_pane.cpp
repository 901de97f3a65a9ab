#include "ui/proof_pane.h"

#include <QFontDatabase>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <sstream>

#include "ui/draw_line.h"
#include "ui/readable_colour.h"

namespace {

// Bells are written with digits and capital letters.
bool isBellSymbol(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
}

// A row the built-in provers list in a false course with '*' after it: a call mark, the
// row's bell symbols (blanked places shown as blanks), the star.
bool isMarkedFalseRow(const std::string& line) {
    if (line.size() < 3 || line.back() != '*') return false;
    const std::string row = line.substr(1, line.size() - 2);
    return std::any_of(row.begin(), row.end(), isBellSymbol) &&
           std::all_of(row.begin(), row.end(), [](char c) { return c == ' ' || isBellSymbol(c); });
}

// Whether the line holds the row as a word of its own.
bool holdsRow(const std::string& line, const std::string& row) {
    if (row.empty()) return false;
    for (std::size_t at = line.find(row); at != std::string::npos; at = line.find(row, at + 1)) {
        const bool startsWord = at == 0 || !isBellSymbol(line[at - 1]);
        const std::size_t end = at + row.size();
        const bool endsWord = end >= line.size() || !isBellSymbol(line[end]);
        if (startsWord && endsWord) return true;
    }
    return false;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

QColor falseRowColour() {
    return {255, 0, 0};
}

bool showsFalseRow(const std::string& line, const ProofOutcome& outcome) {
    if (isMarkedFalseRow(line)) return true;
    if (outcome.firstRepeat && holdsRow(line, trimmed(outcome.firstRepeat->row))) return true;
    // A false touch's own result line ("2 repeated rows") goes with its rows.
    return outcome.verdict == Verdict::False && !outcome.summary.empty() && line == outcome.summary;
}

std::vector<std::string> problemLines(const ProofOutcome& outcome) {
    std::vector<std::string> lines;
    for (const FiguresProblem& problem : outcome.problems)
        lines.push_back(placedMessage(problem.message, problem.place));
    return lines;
}

std::vector<ProofPaneLine> proofPaneLines(const std::string& text, const ProofOutcome& outcome) {
    std::vector<ProofPaneLine> lines;
    std::istringstream split(text);
    for (std::string line; std::getline(split, line);) {
        const bool falseRow = showsFalseRow(line, outcome);
        lines.push_back({line, falseRow ? std::optional(falseRowColour()) : std::nullopt});
    }
    // The places of the problems, which the text form does not show.
    const std::vector<std::string> problems = problemLines(outcome);
    if (!problems.empty() && !lines.empty()) lines.push_back({"", std::nullopt});
    for (const std::string& problem : problems) lines.push_back({problem, falseRowColour()});
    return lines;
}

ProofPane::ProofPane(QWidget* parent) : ScrollView(parent) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Nothing shown yet: nothing to scroll over.
    clearProof();
}

void ProofPane::setProof(const std::string& text, const ProofOutcome& outcome) {
    proofText_ = text;
    lines_ = proofPaneLines(text, outcome);
    shown_ = true;
    // The scroll bars fit the new text at once, not at the next paint.
    measured_ = proofText_.empty() ? QSize() : measure();
    if (!proofText_.empty()) setScrollSize(measured_);
    viewport()->update();
}

void ProofPane::clearProof() {
    shown_ = false;
    setScrollSize({0, 0});
    viewport()->update();
}

QSize ProofPane::measure() const {
    const QFontMetrics metrics = fontMetrics();
    int width = 100;
    int height = 100;
    for (const ProofPaneLine& line : lines_) {
        width = std::max(width, metrics.horizontalAdvance(displayText(line.text)));
        height += metrics.height();
    }
    return {width, height};
}

void ProofPane::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) measured_ = QSize();
    ScrollView::changeEvent(event);
}

void ProofPane::paintEvent(QPaintEvent* event) {
    if (!shown_ || proofText_.empty()) return;
    // A long proof is measured once, not at every repaint.
    if (measured_.isEmpty()) measured_ = measure();
    setScrollSize(measured_);

    const QFontMetrics metrics = fontMetrics();
    QPainter painter(viewport());
    painter.setFont(font());
    const QPen text(palette().color(QPalette::Text));
    // What the lines stand on, for their colours to read on it (a dark theme's too).
    const QColor base = palette().color(QPalette::Base);
    painter.setBackground(base);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QPoint scrolled = scrollPosition();
    painter.translate(kLeftMargin - scrolled.x(), -scrolled.y());
    const QRect exposed = event->rect().translated(scrolled.x() - kLeftMargin, scrolled.y());
    int y = 0;
    for (const ProofPaneLine& line : lines_) {
        if (y > exposed.bottom()) break;
        if (y + metrics.height() >= exposed.top()) {
            painter.setPen(line.colour ? QPen(readableOn(*line.colour, base)) : text);
            y = drawLine(painter, y, line.text, false);
        } else {
            y += metrics.height();
        }
    }
}

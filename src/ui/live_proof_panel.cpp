/*
 * Drives proofs from edits and shows what they found. An edit restarts the pause timer; when it
 * runs out, source_ makes a fresh composition, which goes to live_ unless it must wait for the
 * button. The result comes back through the finished signal to showResult, which fills the status
 * line and the pane. A second timer holds back the signs of a running proof, so a quick one does
 * not make them flicker.
 */
#include "ui/live_proof_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "model/comp.h"
#include "ui/latin1.h"
#include "ui/live_proof.h"
#include "ui/proof_pane.h"
#include "ui/readable_colour.h"

namespace {

constexpr int kOther = static_cast<int>(ProverKind::Other);
constexpr int kText = static_cast<int>(ProverKind::Text);
constexpr int kSiril = static_cast<int>(ProverKind::Siril);

// The status label shows rich text, so a '<' or '&' in a message must be escaped or it would be
// read as markup.
QString escaped(const std::string& bytes) {
    return fromBytes(bytes).toHtmlEscaped();
}

QString coloured(const QString& html, const QColor& colour) {
    // Both values go in with one arg call: a "%1" inside html is then left alone, where a second
    // chained call could replace it.
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour.name(), html);
}

const QColor kGood(26, 127, 55);
const QColor kBad(198, 40, 40);

}  // namespace

QString outcomeStatus(const ProofOutcome& outcome, int proverKind, const QColor& background,
                      QString* tooltip) {
    const QColor good = readableOn(kGood, background);
    const QColor bad = readableOn(kBad, background);
    const QString changes =
        outcome.rows > 0 ? QStringLiteral(", %1 changes").arg(outcome.rows) : QString();
    const QString summary =
        outcome.summary.empty() ? QString() : QStringLiteral(": ") + escaped(outcome.summary);
    switch (outcome.verdict) {
        case Verdict::True:
            return coloured(QStringLiteral("<b>True</b>") + changes, good) + summary;
        case Verdict::False:
            return coloured(QStringLiteral("<b>False</b>") + changes, bad) + summary;
        case Verdict::NotRound:
            return coloured(QStringLiteral("<b>Not round</b>") + changes, bad) + summary;
        case Verdict::Error: {
            QString html = coloured(QStringLiteral("<b>Error</b>"), bad) + QStringLiteral(": ");
            if (outcome.place)
                html += QStringLiteral("<a href=\"%1:%2\">line %1, column %2</a>: ")
                            .arg(outcome.place->line)
                            .arg(outcome.place->column);
            html += escaped(outcome.error);
            // The error counts among the problems when it has a place.
            const auto others =
                static_cast<long long>(outcome.problems.size()) - (outcome.place ? 1 : 0);
            // With three problems and a place this says "(and 2 more)". The count is signed, so a
            // place with an empty problem list gives -1 and adds nothing, instead of wrapping to a
            // huge number.
            if (others > 0) html += QStringLiteral(" (and %1 more)").arg(others);
            // Just the error case writes the tooltip; for other verdicts the caller's string stays
            // as it was.
            if (tooltip) {
                QStringList all;
                for (const FiguresProblem& problem : outcome.problems)
                    all << fromBytes(placedMessage(problem.message, problem.place));
                *tooltip = all.join(QLatin1Char('\n'));
            }
            return html;
        }
        case Verdict::NotProved: break;
    }
    // NotProved leaves the switch and is worded by the kind of prover, without a verdict or a
    // count of changes.
    if (proverKind == kText) return QStringLiteral("Shown as it stands.");
    if (proverKind == kSiril) return QStringLiteral("Nothing proved: the figures have no prove.");
    if (proverKind == kOther) return QStringLiteral("Proved by vmprove.sh") + summary;
    return QStringLiteral("Nothing to prove.");
}

LiveProofPanel::LiveProofPanel(Source source, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), live_(std::make_unique<LiveProof>()) {
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(kPauseMs);
    runningTimer_ = new QTimer(this);
    runningTimer_->setSingleShot(true);
    runningTimer_->setInterval(kShowRunningMs);

    status_ = new QLabel(this);
    status_->setTextFormat(Qt::RichText);
    status_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    status_->setWordWrap(true);
    // Room for two lines from the start, so that a message that wraps once does not push the pane
    // down.
    status_->setMinimumHeight(status_->fontMetrics().lineSpacing() * 2);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    prove_ = new QPushButton(QStringLiteral("&Prove"), this);
    // In a dialog a push button is an auto-default by default, and Enter could then press it
    // instead of the dialog's own button.
    prove_->setAutoDefault(false);
    prove_->setToolTip(QStringLiteral("Prove the figures now (F5)"));
    prove_->setShortcut(QKeySequence(Qt::Key_F5));
    stop_ = new QPushButton(QStringLiteral("S&top"), this);
    stop_->setAutoDefault(false);
    stop_->setToolTip(QStringLiteral("Stop the proof that is running"));
    stop_->hide();
    busy_ = new QProgressBar(this);
    busy_->setRange(0, 0);  // it runs for as long as it runs
    busy_->setTextVisible(false);
    busy_->setMaximumHeight(status_->fontMetrics().height() / 2 + 2);
    busy_->hide();
    pane_ = new ProofPane(this);
    pane_->setFrameShape(QFrame::StyledPanel);

    auto* top = new QHBoxLayout;
    top->addWidget(status_, 1);
    top->addWidget(stop_, 0, Qt::AlignTop);
    top->addWidget(prove_, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(busy_);
    layout->addWidget(pane_, 1);

    connect(pause_, &QTimer::timeout, this, &LiveProofPanel::proveAfterPause);
    connect(runningTimer_, &QTimer::timeout, this, &LiveProofPanel::showRunning);
    connect(prove_, &QPushButton::clicked, this, &LiveProofPanel::proveNow);
    // Stopping does not discard: the result still arrives, marked stopped, and showResult then
    // puts the bar and the button away.
    connect(stop_, &QPushButton::clicked, this, [this] { live_->stop(); });
    connect(live_.get(), &LiveProof::finished, this, &LiveProofPanel::showResult);
    connect(status_, &QLabel::linkActivated, this, [this](const QString& link) {
        const QStringList parts = link.split(QLatin1Char(':'));
        if (parts.size() == 2) emit placeChosen({parts[0].toInt(), parts[1].toInt()});
    });
}

// Defined here, where LiveProof is a complete type, as the unique_ptr needs to delete it. The
// members go before the child widgets, so live_ has waited for its workers while the labels and
// the pane still exist.
LiveProofPanel::~LiveProofPanel() = default;

bool LiveProofPanel::isProving() const {
    return live_->isRunning();
}

void LiveProofPanel::edited() {
    // The proof running proves what is no longer there.
    if (live_->isRunning()) {
        // A discarded proof emits no finished signal, so showResult will not run and the signs of
        // running must be cleared here.
        live_->discard();
        runningTimer_->stop();
        stop_->hide();
        busy_->hide();
    }
    // Starting a running timer begins its interval again: keystrokes at 0, 200 and 400 ms lead to
    // one proof, at 700 ms.
    pause_->start();
}

void LiveProofPanel::proverChanged() {
    // Without this, an edit still waiting out its pause would start a second proof of the same
    // figures.
    pause_->stop();
    live_->discard();
    proveAfterPause();
}

void LiveProofPanel::proveAfterPause() {
    // The source must return a composition, not null. One is made even for the Other kind, since
    // its prover is read from it.
    std::unique_ptr<Comp> comp = source_();
    if (comp->prover() == kOther) {
        waitForProve();
        return;
    }
    start(std::move(comp));
}

void LiveProofPanel::proveNow() {
    pause_->stop();
    start(source_());
}

void LiveProofPanel::start(std::unique_ptr<Comp> comp) {
    // Read before the move, which leaves comp empty. LiveProof hands on just the newest proof's
    // result, so kind_ still fits when showResult uses it.
    kind_ = comp->prover();
    live_->start(std::move(comp));
    runningTimer_->start();
}

void LiveProofPanel::waitForProve() {
    live_->discard();
    runningTimer_->stop();
    stop_->hide();
    busy_->hide();
    // The proof shown before belongs to an earlier state of the dialog, so it is not left standing
    // beside the request to press the button.
    pane_->clearProof();
    setStatus(
        QStringLiteral("Other compositions are proved by your vmprove.sh: press "
                       "<b>Prove</b> to run it."));
}

void LiveProofPanel::showRunning() {
    if (!live_->isRunning()) return;
    setStatus(QStringLiteral("Proving\u2026"));
    // An outside prover runs to its end: there is nothing to stop.
    stop_->setVisible(kind_ != kOther);
    busy_->show();
}

void LiveProofPanel::showResult(const LiveProofResult& result) {
    runningTimer_->stop();
    stop_->hide();
    busy_->hide();
    if (result.stopped) {
        setStatus(
            QStringLiteral("Proof stopped. Edit the figures or press <b>Prove</b> to prove "
                           "them again."));
        // The pane keeps what it showed before, and proved is not emitted, since a stopped proof
        // has no verdict to pass on.
        return;
    }
    QString tooltip;
    setStatus(outcomeStatus(result.outcome, kind_,
                            status_->palette().color(status_->backgroundRole()), &tooltip),
              tooltip);
    // The pane is filled before the signal, so that a slot connected to proved finds the new proof
    // already in it.
    pane_->setProof(result.text, result.outcome);
    emit proved(result.outcome);
}

void LiveProofPanel::setStatus(const QString& html, const QString& tooltip) {
    status_->setText(html);
    // Set every time, so that the default empty string clears the problem list left by an earlier
    // error.
    status_->setToolTip(tooltip);
}

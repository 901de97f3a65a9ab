/*
 * Shows one of several help texts, picked by index_. A click on a radio button sets index_ and
 * refreshes at once, while setSelectedIndex and setKeys only store their values, so the text
 * follows at the next refresh() or showSummary(). OK and Escape both lead to hideAndReturn, which
 * hides the window without destroying it, and so the choice is still there when it is shown again.
 */
#include "ui/help_dlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "collection/notation_help.h"
#include "model/comp.h"
#include "ui/latin1.h"

HelpDlg::HelpDlg(QWidget* parent, QWidget* returnTo) : QDialog(parent), returnTo_(returnTo) {
    setWindowTitle(QStringLiteral("Command Summary"));
    setModal(false);

    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &HelpDlg::hideAndReturn);

    auto* group = new QButtonGroup(this);
    auto* side = new QVBoxLayout;
    side->addWidget(ok);
    side->addSpacing(ok->sizeHint().height());
    for (const ProverKindEntry& entry : kProverKinds) {
        // The kind's number serves as array index, button id and index_ alike, so the kinds must
        // stay within 0 to 4; 5 belongs to the keys.
        const int kind = static_cast<int>(entry.kind);
        auto* radio = new QRadioButton(QString::fromLatin1(entry.name), this);
        radios_[static_cast<std::size_t>(kind)] = radio;
        group->addButton(radio, kind);
        side->addWidget(radio);
    }
    radios_[kKeys] = new QRadioButton(QStringLiteral("keys"), this);
    radios_[kKeys]->hide();
    group->addButton(radios_[kKeys], kKeys);
    side->addWidget(radios_[kKeys]);
    side->addStretch();
    // idClicked comes from clicks, not from setChecked, so refresh() can set the button without
    // calling itself again.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        index_ = id;
        refresh();
    });

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(text_, 1);
    layout->addLayout(side);
    resize(620, 380);
    refresh();
}

void HelpDlg::setSelectedIndex(int index) {
    // Without keys the last valid index is 4, so asking for 5 then gives 0, as does any other
    // index out of range.
    const int last = keys_.isEmpty() ? kKeys - 1 : kKeys;
    index_ = index >= 0 && index <= last ? index : 0;
}

void HelpDlg::setKeys(const QString& keys) {
    keys_ = keys;
    radios_[kKeys]->setVisible(!keys_.isEmpty());
}

void HelpDlg::refresh() {
    radios_[static_cast<std::size_t>(index_)]->setChecked(true);
    const QFontMetrics metrics = text_->fontMetrics();
    if (index_ == kKeys) {
        // Room for the longest key before its words.
        qreal widest = 0;
        // Only lines with a tab count, so a long heading doesn't push the second column to the
        // right.
        for (const QString& line : keys_.split(QLatin1Char('\n')))
            if (line.contains(QLatin1Char('\t')))
                widest =
                    std::max<qreal>(widest, metrics.horizontalAdvance(line.section('\t', 0, 0)));
        text_->setTabStopDistance(widest + metrics.horizontalAdvance(QStringLiteral("MM")));
        text_->setPlainText(keys_);
        return;
    }
    // Wide enough for the longest symbol ("<>") and a gap.
    text_->setTabStopDistance(metrics.horizontalAdvance(QStringLiteral("MMM")));
    text_->setPlainText(fromBytes(helpWithExample(index_)));
}

void HelpDlg::showSummary() {
    refresh();
    show();
    raise();
    activateWindow();
}

// QDialog calls this for Escape and also when a visible dialog is closed from its title bar, so
// both give the keyboard back.
void HelpDlg::reject() {
    hideAndReturn();
}

void HelpDlg::hideAndReturn() {
    hide();
    // Without a window manager nothing gives the keyboard back to the window the user
    // came from, and keys would go nowhere until the user clicks into it.
    QWidget* back = QApplication::activeModalWidget();
    // An open modal dialog comes first, because it blocks input to the windows behind it. Next is
    // the parent's window, and returnTo_ only where there is no parent; that pointer turns null if
    // its window has been destroyed.
    if (back == nullptr)
        back = parentWidget() != nullptr ? parentWidget()->window() : returnTo_.data();
    if (back != nullptr && back->isVisible()) back->activateWindow();
}

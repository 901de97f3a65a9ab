/*
 * Lays out an icon beside two lines of text, above an OK button that accepts and so closes the
 * dialog.
 */
#include "ui/about_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Velmora"));

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    // VELMORA_VERSION must be a string literal, as it is joined to the literal before it at
    // compile time.
    auto* name = new QLabel(QStringLiteral("Velmora Version " VELMORA_VERSION), this);
    auto* what = new QLabel(QStringLiteral("A database of change-ringing compositions"), this);

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(what);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // Holds the dialog at its size hint, so the user cannot stretch it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

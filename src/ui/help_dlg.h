#pragma once

#include <QDialog>
#include <QPointer>
#include <array>

class QPlainTextEdit;
class QRadioButton;

// The Command Summary window: a modeless window with the syntax summary of the prover
// kind chosen by its radio buttons. It keeps its choice while hidden.
class HelpDlg : public QDialog {
    Q_OBJECT
public:
    // A window without a parent gives the keyboard back to returnTo when it is closed.
    explicit HelpDlg(QWidget* parent = nullptr, QWidget* returnTo = nullptr);

    // The kinds' summaries are 0 to 4; kKeys lists the keys, once they are given.
    static constexpr int kKeys = 5;
    int selectedIndex() const { return index_; }
    void setSelectedIndex(int index);
    // Offers the list of keys beside the notations (the main window's summary).
    void setKeys(const QString& keys);
    // Sets the radio buttons from the selected index and shows its text.
    void refresh();
    // Shows the window (raising it if it was open already) and refreshes it.
    void showSummary();

    QPlainTextEdit* textEdit() const { return text_; }
    QRadioButton* radioButton(int index) const {
        return radios_.at(static_cast<std::size_t>(index));
    }

    // Escape closes it as OK does.
    void reject() override;

private:
    // Hides the window and activates the one the user came from.
    void hideAndReturn();

    int index_ = 0;
    QPointer<QWidget> returnTo_;
    QPlainTextEdit* text_;
    std::array<QRadioButton*, 6> radios_{};
    QString keys_;
};

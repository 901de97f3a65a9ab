#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "collection/composition_filter.h"

class QComboBox;
class QLineEdit;

// The field and choices above the collection list: text to look for, a verdict and a
// stage. Its owner applies the filter it makes.
class FilterBar : public QWidget {
    Q_OBJECT
public:
    explicit FilterBar(QWidget* parent = nullptr);

    CompositionFilter filter() const;
    // Empties the field and sets both choices back to all.
    void clear();
    // The stages the stage choice offers, asked for whenever it opens.
    void setStagesSource(std::function<std::vector<int>()> stages);

    QLineEdit* textField() const { return text_; }
    QComboBox* verdictChoice() const { return verdict_; }
    QComboBox* stageChoice() const { return stage_; }

signals:
    void filterChanged();

private:
    void refreshStages();

    QLineEdit* text_;
    QComboBox* verdict_;
    QComboBox* stage_;
    std::function<std::vector<int>()> stages_;
};

#pragma once

#include <memory>
#include <string>

#include "touch/touch_tree.h"

// The Meldun notation: touches of Grandsire, or of a method whose leads the figures define
// in place notation, written as lead numbers with call letters. It parses, rings and prints
// as the Korvit notation does but for what these two classes change.
class MeldunBlock : public Block {
public:
    explicit MeldunBlock(ProverContext& context, char name = 0);

    void setBells(int bells) override;
    std::string title() const override;
    char parse(FiguresCursor& in, bool topLevel) override;
    std::unique_ptr<Course> newCourse() override;

protected:
    void applyStart(const TouchToken& token) override;
    void applyOptions(const TouchToken& token) override;
    void applyDefaultLength(const TouchToken& token) override;
    void applyPlaceNotation(const TouchToken& token) override;
    std::unique_ptr<Block> newBlock(char name) override;
    // The method name of another method is in the title; the touch's other texts print.
    void printTexts(Lines& lines, bool topLevel) override;
    std::string startRowLine(const Row& row) override;
    void printBody(Lines& lines, Row& row, long long position, const RowStore* falseRows,
                   bool topLevel) override;
    // Cuts the columns of bells that no course end moves out of the figures, measured on
    // the start row's line.
    void finishFigures(Lines& lines, std::size_t startLine) override;
    std::string startMessage() const override;
    std::string rowText(const Row& row, const Row* previous) const override;
    std::size_t storedIndent() const override { return 1; }
    void noteCourseEnd(const std::string& courseEnd) override;
};

class MeldunCourse : public Course {
public:
    explicit MeldunCourse(ProverContext& context) : Course(context) {}

    void close() override;
    void print(Lines& lines, Row& row, long long position, const RowStore* falseRows,
               bool topLevel) override;
    void printSixEnds(Lines& lines, Row& row, bool topLevel) override;
};

// The syntax help the composition dialog shows for Meldun figures (syntax_help.cpp).
const std::string& meldunSyntaxHelp();

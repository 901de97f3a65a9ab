#pragma once

#include <memory>
#include <string>

#include "touch/touch_tree.h"

// The Korvit notation: touches of Stedman, Erin, Carter and Titanic written as six numbers
// with call letters, one course after another.
class KorvitBlock : public Block {
public:
    explicit KorvitBlock(ProverContext& context, char name = 0);

    void setBells(int bells) override;
    void ring(RowStore& store, Row& row, bool topLevel) override;
    std::string title() const override;
    char parse(FiguresCursor& in, bool topLevel) override;
    std::unique_ptr<Course> newCourse() override;

protected:
    void applyStart(const TouchToken& token) override;
    void applyOptions(const TouchToken& token) override;
    void applyDefaultLength(const TouchToken& token) override;
    void applyPlaceNotation(const TouchToken& token) override;
    std::unique_ptr<Block> newBlock(char name) override;
    void printBody(Lines& lines, Row& row, long long position, const RowStore* falseRows,
                   bool topLevel) override;
    std::string startMessage() const override;

private:
    bool hasDefaultStart() const;
};

class KorvitCourse : public Course {
public:
    explicit KorvitCourse(ProverContext& context) : Course(context) {}

    void close() override;
    void print(Lines& lines, Row& row, long long position, const RowStore* falseRows,
               bool topLevel) override;
    void printSixEnds(Lines& lines, Row& row, bool topLevel) override;
};

// The syntax help the composition dialog shows for Korvit figures (syntax_help.cpp).
const std::string& korvitSyntaxHelp();

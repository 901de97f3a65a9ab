/*
 * Gives each menu and accelerator command its number as a compile-time int, so the names can serve
 * as case labels. A number of this kind is what the document's onCommand takes, and it answers
 * false for one that is not its own. Every value must therefore stay distinct across the whole
 * namespace.
 */
#pragma once

// Command identifiers of the menus and accelerators; stored habits and the desktop
// front end's tables use these numbers.
namespace command {

// From here on the values exceed a signed 16-bit integer, so keep them in an int. The run has gaps
// and no fixed pattern: MovePageDown comes before MovePageUp, but CompositionPageUp before
// CompositionPageDown.
inline constexpr int Import = 32768;
inline constexpr int MoveUp = 32769;
inline constexpr int MoveDown = 32770;
inline constexpr int CompositionUp = 32771;
inline constexpr int CompositionDown = 32772;
inline constexpr int CompositionEdit = 32773;
inline constexpr int MoveHome = 32774;
inline constexpr int MoveEnd = 32775;
inline constexpr int MovePageDown = 32777;
inline constexpr int MovePageUp = 32778;
inline constexpr int CompositionDelete = 32779;
inline constexpr int CompositionPageUp = 32786;
inline constexpr int CompositionPageDown = 32787;
inline constexpr int CompositionToTop = 32789;
inline constexpr int CompositionToEnd = 32790;
inline constexpr int CompositionNew = 32791;
inline constexpr int CompositionCopy = 32792;
inline constexpr int CompositionSort = 32795;
inline constexpr int ExportText = 32797;
inline constexpr int ExportXhtml = 32798;
inline constexpr int ExportXml = 32799;
inline constexpr int Music = 32802;
// These three lie far below the rest, so a range test starting at Import would miss them.
inline constexpr int ExportPdf = 106;
inline constexpr int CommandSummary = 107;
inline constexpr int ExportEps = 108;

inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int FilePrint = 57607;
inline constexpr int FilePrintPreview = 57609;
inline constexpr int FileRecent = 57616;
inline constexpr int EditUndo = 57643;
inline constexpr int EditRedo = 57644;
inline constexpr int AppAbout = 57664;
inline constexpr int AppExit = 57665;
inline constexpr int NextPane = 57680;
inline constexpr int PreviousPane = 57681;

}  // namespace command

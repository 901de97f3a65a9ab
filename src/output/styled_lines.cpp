/*
 * Turns recorded calls into finished lines by feeding all text through one helper, which starts a
 * run when the font differs and closes the line at a line feed. Layout calls close a line that has
 * text, then set flags that are copied into a line when it closes. Sizes are ignored.
 */
#include "output/styled_lines.h"

#include "output/recording_stream.h"
#include "output/stream.h"

std::vector<StyledLine> styledLines(const RecordingStream& recording) {
    std::vector<StyledLine> lines;
    StyledLine line;
    bool open = false;  // the line has text
    bool gap = false;
    // Never cleared, unlike gap: once a moveDown is met, all later lines are tight.
    bool tight = false;
    int font = Stream::HelveticaBold;
    const auto put = [&](const std::string& text) {
        for (char c : text) {
            if (c == '\n') {
                // The flags are read at the close, so a gap must be set after the previous line
                // has been closed. A line feed with no text before it still yields a line, without
                // runs.
                line.gapBefore = gap;
                line.tight = tight;
                lines.push_back(std::move(line));
                line = StyledLine();
                open = false;
                gap = false;
                continue;
            }
            // Runs start only when a character arrives, so font changes with no text between them
            // leave no empty run.
            if (line.runs.empty() || line.runs.back().font != font) line.runs.push_back({font, {}});
            line.runs.back().text += c;
            open = true;
        }
    };
    for (const RecordingStream::Call& call : recording.calls()) {
        switch (call.kind) {
            case RecordingStream::Call::Font: font = static_cast<int>(call.value); break;
            case RecordingStream::Call::Size: break;
            case RecordingStream::Call::NewLine:
                // A gap ends the line open, as the page does.
                if (open) put("\n");
                gap = true;
                break;
            case RecordingStream::Call::MoveDown:
                if (open) put("\n");
                tight = true;
                break;
            case RecordingStream::Call::Number:
                put(std::to_string(static_cast<int>(call.value)));
                break;
            case RecordingStream::Call::Character: put(call.text); break;
            case RecordingStream::Call::Text:
                // An empty text acts as a newLine call.
                if (call.text.empty()) {
                    if (open) put("\n");
                    gap = true;
                } else if (call.text.find("--") != std::string::npos) {
                    // Every hyphen changes, not just the pair: "a-b--c" gets three dash bytes. A
                    // pair split over two calls is not recognised.
                    std::string dashed = call.text;
                    for (char& c : dashed)
                        if (c == '-') c = kEmDashByte;
                    put(dashed);
                } else {
                    put(call.text);
                }
                break;
        }
    }
    // Keeps a last line that had no line feed; a gap with nothing after it is dropped.
    if (open) put("\n");
    return lines;
}

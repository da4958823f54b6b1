/*
 * Draws into a window's in-memory cairo image and queues the changed rectangles of its widget for
 * repainting. Text is not drawn at once: surface_text puts it on pending_texts, and the list is
 * drawn in order when something needs the pixels. The drawing calls therefore clip to the surface
 * first, then settle the pending texts, and then touch pixels; in another order, older text would
 * land on top of newer drawing. The drawn_on flag records that the surface may no longer be all
 * black, which lets a black fill be skipped before that.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gtk/gtk_records.h"
#include "platform/surface.h"
#include "platform/text_convert.h"

namespace {

// Takes 0xRRGGBB and ignores the top byte: 0xFF8000 gives 1.0, about 0.502 and 0.
void set_colour(cairo_t* cr, uint32_t c) {
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                         (c & 0xFF) / 255.0);
}

// The rectangle within the surface; false when nothing of it is.
bool clipped(const platform_window* w, const pixel_rect& r, pixel_rect& out) {
    // Right and bottom are exclusive. On a surface 640 wide, -10 to 50 becomes 0 to 50, while 700
    // to 800 becomes 700 to 640 and gives false; out is written in both cases.
    out.left = std::max(r.left, 0);
    out.top = std::max(r.top, 0);
    out.right = std::min(r.right, w->width);
    out.bottom = std::min(r.bottom, w->height);
    return out.left < out.right && out.top < out.bottom;
}

// Settle the pending texts before calling this, and hand the context to end, which destroys it.
// The clip lets callers use cairo_paint without touching pixels outside r.
cairo_t* begin(platform_window* w, const pixel_rect& r) {
    w->drawn_on = true;
    cairo_t* cr = cairo_create(w->surface);
    cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    return cr;
}

void end(platform_window* w, cairo_t* cr, const pixel_rect& r) {
    cairo_destroy(cr);
    show_surface_rect(w, r.left, r.top, r.right, r.bottom);
}

// Where the layout's renderer would draw its one glyph, found as it finds it:
// the line's baseline and left edge, the glyph's offsets. False when the
// layout is more than one glyph of one font, or shows a missing glyph's box.
bool single_glyph(PangoLayout* layout, laid_out_glyph& g) {
    if (pango_layout_get_line_count(layout) != 1) return false;
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    // A second run would mean a change of font or direction, which one glyph index cannot
    // describe.
    if (!line || !line->runs || line->runs->next) return false;
    const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
    if (!run->glyphs || run->glyphs->num_glyphs != 1 || !run->item || !run->item->analysis.font ||
        !PANGO_IS_CAIRO_FONT(run->item->analysis.font))
        return false;
    const PangoGlyphInfo& info = run->glyphs->glyphs[0];
    if (info.glyph == PANGO_GLYPH_EMPTY || (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG)) return false;
    cairo_scaled_font_t* font = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
    if (!font || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) return false;

    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    const int baseline = pango_layout_iter_get_baseline(iter);
    pango_layout_iter_free(iter);
    // Pango measures in units of 1/1024 pixel: an offset of 1536 is 1.5 pixels.
    const double base_x = double(logical.x) / PANGO_SCALE, base_y = double(baseline) / PANGO_SCALE;
    // The scaled font belongs to the Pango font, so the cached record takes a reference of its
    // own.
    g.font = cairo_scaled_font_reference(font);
    g.index = info.glyph;
    g.x = base_x + double(info.geometry.x_offset) / PANGO_SCALE;
    g.y = info.geometry.y_offset == 0 ? base_y : base_y + double(info.geometry.y_offset) / PANGO_SCALE;
    return true;
}

// Lays a character out once per font and keeps the result under its byte code: the pair 0x82 0xA0
// has the key 0x82A0, a single 0x41 the key 0x41. A null font in the record tells draw_text to
// draw the layout instead. The layout is kept even when the single glyph was found, because
// horizontally scaled fonts still need it.
const laid_out_glyph& glyph_of(const platform_font* f, const char* text, int n) {
    unsigned code = n == 2 ? (unsigned(uint8_t(text[0])) << 8) | uint8_t(text[1]) : uint8_t(text[0]);
    auto found = f->glyphs.find(code);
    if (found != f->glyphs.end()) return found->second;
    std::string utf8;
    sjis_to_utf8(text, n, utf8);
    laid_out_glyph g{pango_layout_new(f->context), nullptr, 0, 0, 0};
    pango_layout_set_font_description(g.layout, f->description);
    pango_layout_set_text(g.layout, utf8.c_str(), int(utf8.size()));
    if (!single_glyph(g.layout, g)) g.font = nullptr;
    return f->glyphs.emplace(code, g).first->second;
}

// Whether any byte of the text is drawn as a glyph: blanks and control bytes
// leave their cells as they are.
bool shows_a_glyph(const char* text, int length) {
    for (int i = 0; i < length; i++) {
        // A lead byte at the very end has no second half and is not drawn, so it does not count.
        unsigned char b = text[i];
        if (b > 0x20 && b != 0x7F && !(is_sjis_lead(b) && i + 1 >= length)) return true;
    }
    return false;
}

bool inside(const pixel_rect& a, const pixel_rect& b) {
    return a.left >= b.left && a.top >= b.top && a.right <= b.right && a.bottom <= b.bottom;
}

bool overlap(const pixel_rect& a, const pixel_rect& b) {
    // Edges are exclusive, so rectangles that merely touch, one ending at 10 and the other
    // starting at 10, do not overlap.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Before the pixels of the rectangle are read or drawn on: what is pending
// over them is drawn first, with everything before it.
void before_reading(const platform_window* w, const pixel_rect& r) {
    for (const pending_text& t : w->pending_texts) {
        if (overlap(t.clip, r)) {
            // The whole list is drawn, not just this text, to keep the order of drawing. The
            // return is needed as well: the call clears the list this loop is walking.
            draw_pending_texts(w);
            return;
        }
    }
}

// Before the rectangle is painted over whole: the pending texts within it
// will never show and are dropped; any that only overlap it are drawn first.
void before_painting_over(platform_window* w, const pixel_rect& r) {
    // The caller must go on to overwrite every pixel of r, or the dropped texts would be missing.
    // Dropping comes first so that before_reading does not draw texts about to be covered.
    std::vector<pending_text>& pending = w->pending_texts;
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&](const pending_text& t) { return inside(t.clip, r); }),
                  pending.end());
    before_reading(w, r);
}

// One text as it is drawn: the background over the clip, then each glyph.
void draw_text(cairo_t* cr, const pending_text& t) {
    cairo_save(cr);
    // The path is not part of what cairo_save keeps, so anything left from the previous text would
    // otherwise join this clip.
    cairo_new_path(cr);
    cairo_rectangle(cr, t.clip.left, t.clip.top, t.clip.right - t.clip.left, t.clip.bottom - t.clip.top);
    cairo_clip(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    if (t.has_background) {
        set_colour(cr, t.background);
        cairo_paint(cr);
    }
    if (t.font) {
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
        set_colour(cr, t.colour);
        const int length = int(t.text.size());
        int x = t.x;
        for (int i = 0; i < length;) {
            unsigned char b = t.text[i];
            int n = is_sjis_lead(b) ? 2 : 1;
            if (n == 2 && i + 1 >= length) break; // half a pair stays blank
            if (b > 0x20 && b != 0x7F) {
                const laid_out_glyph& g = glyph_of(t.font, t.text.data() + i, n);
                if (g.font && t.font->x_scale == 1.0) {
                    // The glyph alone, where and as the layout would draw it.
                    cairo_glyph_t glyph = {g.index, x + g.x, t.y + g.y};
                    cairo_set_scaled_font(cr, g.font);
                    cairo_show_glyphs(cr, &glyph, 1);
                } else {
                    cairo_save(cr);
                    // Moving before scaling keeps x in surface pixels; the scale then stretches
                    // the glyph from its cell's left edge.
                    cairo_translate(cr, x, t.y);
                    if (t.font->x_scale != 1.0) cairo_scale(cr, t.font->x_scale, 1.0);
                    cairo_move_to(cr, 0, 0);
                    pango_cairo_show_layout(cr, g.layout);
                    cairo_restore(cr);
                }
            }
            // Cells are advance pixels per byte, whatever the glyph's own width, and blanks move
            // on too. With an advance of 8, a single byte at 0 is followed by a pair at 8 and the
            // next character at 24.
            x += t.advance * n;
            i += n;
        }
    }
    cairo_restore(cr);
}

} // namespace

// Although the window is const, this changes its surface, flag and list. No repaint is queued,
// since surface_text did that when it stored each text; on_draw can thus call this without causing
// another draw.
void draw_pending_texts(const platform_window* w) {
    if (w->pending_texts.empty()) return;
    w->drawn_on = true;
    cairo_t* cr = cairo_create(w->surface);
    for (const pending_text& t : w->pending_texts) draw_text(cr, t);
    cairo_destroy(cr);
    w->pending_texts.clear();
}

void draw_all_pending_texts() {
    for (const platform_window* w : gtk_windows) draw_pending_texts(w);
}

void surface_fill(platform_window* w, const pixel_rect& r, uint32_t colour) {
    pixel_rect c;
    if (!clipped(w, r, c)) return;
    before_painting_over(w, c);
    // This test must follow before_painting_over: if that had to draw an overlapping text,
    // drawn_on is now set and the black really has to be painted.
    if (!w->drawn_on && colour == 0) {
        // Black on a surface that is still all black changes nothing.
        show_surface_rect(w, c.left, c.top, c.right, c.bottom);
        return;
    }
    cairo_t* cr = begin(w, c);
    set_colour(cr, colour);
    cairo_paint(cr);
    end(w, cr, c);
}

void surface_frame(platform_window* w, const pixel_rect& r, uint32_t colour) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    pixel_rect c;
    if (!clipped(w, r, c)) return;
    // Just the border is painted, so pending texts inside the frame must be drawn, not dropped.
    before_reading(w, c);
    cairo_t* cr = begin(w, c);
    set_colour(cr, colour);
    int width = r.right - r.left, height = r.bottom - r.top;
    // The edges come from r, not from the clipped c: a frame starting at -5 shows no left edge
    // instead of a false one at 0. With right at 20, the right edge is column 19.
    cairo_rectangle(cr, r.left, r.top, width, 1);
    cairo_rectangle(cr, r.left, r.bottom - 1, width, 1);
    cairo_rectangle(cr, r.left, r.top, 1, height);
    cairo_rectangle(cr, r.right - 1, r.top, 1, height);
    cairo_fill(cr);
    end(w, cr, c);
}

void surface_fill_pattern(platform_window* w, const pixel_rect& r, const platform_pattern* p) {
    pixel_rect c;
    if (!p || !clipped(w, r, c)) return;
    before_painting_over(w, c);
    cairo_t* cr = begin(w, c);
    // The tiles are anchored at the surface's origin, not at r, so neighbouring fills join without
    // a seam. With a pattern 8 wide, column 13 shows pattern column 5.
    cairo_set_source(cr, p->pattern);
    cairo_paint(cr);
    end(w, cr, c);
}

void surface_invert(platform_window* w, const pixel_rect& r) {
    pixel_rect c;
    if (!clipped(w, r, c)) return;
    before_reading(w, c);
    cairo_t* cr = begin(w, c);
    // The difference from white turns each channel v into 255 - v, so 0x30 becomes 0xCF and a
    // second inversion restores it. The result depends on what is there, hence before_reading
    // above.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    end(w, cr, c);
}

// Kept to be drawn when its pixels are needed: a text with a background
// paints its clip whole, so the texts pending within it are dropped.
void surface_text(platform_window* w, const platform_font* font, int x, int y,
                  const pixel_rect& clip, uint32_t colour, const uint32_t* background,
                  const char* text, int length, int advance) {
    pixel_rect c;
    if (!clipped(w, clip, c)) return;
    if (!background && !shows_a_glyph(text, length)) {
        show_surface_rect(w, c.left, c.top, c.right, c.bottom);
        return;
    }
    // Texts that are partly covered can stay pending here, unlike in before_painting_over: this
    // text joins the list after them and is drawn over them in turn.
    if (background) {
        std::vector<pending_text>& pending = w->pending_texts;
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [&](const pending_text& t) { return inside(t.clip, c); }),
                      pending.end());
    }
    // The characters are copied, but the font is held by pointer and must stay alive until the
    // list is drawn or the entry dropped. x and y stay unclipped, so a text starting left of the
    // surface still shows its visible part.
    w->pending_texts.push_back({font, x, y, c, colour, background != nullptr, background ? *background : 0,
                                std::string(text, size_t(std::max(length, 0))), advance});
    show_surface_rect(w, c.left, c.top, c.right, c.bottom);
}

void surface_put_pixels(platform_window* w, int x, int y, int width, int height, const uint32_t* pixels) {
    pixel_rect c;
    if (width <= 0 || height <= 0 || !clipped(w, {x, y, x + width, y + height}, c)) return;
    before_painting_over(w, c);
    w->drawn_on = true;
    // Cairo requires a flush before its pixels are accessed directly, and the dirty mark
    // afterwards so that it notices the change.
    cairo_surface_flush(w->surface);
    unsigned char* data = cairo_image_surface_get_data(w->surface);
    const int stride = cairo_image_surface_get_stride(w->surface);
    // Source rows are width pixels apart, surface rows stride bytes. With x at -3, c.left is 0 and
    // copying starts at source column 3.
    for (int row = c.top; row < c.bottom; row++)
        std::memcpy(data + row * stride + c.left * 4, pixels + size_t(row - y) * size_t(width) + (c.left - x),
                    size_t(c.right - c.left) * 4);
    cairo_surface_mark_dirty_rectangle(w->surface, c.left, c.top, c.right - c.left, c.bottom - c.top);
    show_surface_rect(w, c.left, c.top, c.right, c.bottom);
}

uint32_t surface_pixel(const platform_window* w, int x, int y) {
    // Outside the surface the answer is 0, the same as for a black pixel.
    if (x < 0 || y < 0 || x >= w->width || y >= w->height) return 0;
    draw_pending_texts(w);
    cairo_surface_flush(w->surface);
    const unsigned char* data = cairo_image_surface_get_data(w->surface);
    int stride = cairo_image_surface_get_stride(w->surface);
    uint32_t p;
    std::memcpy(&p, data + y * stride + x * 4, 4);
    // The top byte of an RGB24 pixel is unused and its content undefined, so it is masked off.
    return p & 0xFFFFFF;
}

bool surface_save_png(const platform_window* w, const char* path) {
    draw_pending_texts(w);
    return cairo_surface_write_to_png(w->surface, path) == CAIRO_STATUS_SUCCESS;
}

platform_pattern* pattern_create(int width, int height, const uint32_t* pixels) {
    if (width <= 0 || height <= 0) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    // The pixels are copied row by row, because the surface's stride may be wider than the packed
    // source rows; the caller keeps its array.
    for (int y = 0; y < height; y++)
        std::memcpy(data + y * stride, pixels + y * width, size_t(width) * 4);
    cairo_surface_mark_dirty(s);
    auto* p = new platform_pattern{s, cairo_pattern_create_for_surface(s)};
    cairo_pattern_set_extend(p->pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(p->pattern, CAIRO_FILTER_NEAREST);
    return p;
}

void pattern_destroy(platform_pattern* p) {
    if (!p) return;
    cairo_pattern_destroy(p->pattern);
    cairo_surface_destroy(p->surface);
    delete p;
}

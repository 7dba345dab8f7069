// The on-screen display: a row of adjusters, one shown at a time as a
// labelled bar at the bottom of the screen: the overall volume, the level of
// each mixer channel in use, the display brightness and the gamma. Each is
// called once per frame while selected, with a step of +1, -1 or 0.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "input/input.h"
#include "sound/mixer.h"
#include "ui/ui.h"
#include "video/vector.h"

namespace {

struct Adjuster {
  void (*adjust)(int param, int step);
  int param;
};
std::vector<Adjuster> adjusters;

constexpr int MIXER_CHANNELS = MIXER_MAX_CHANNELS;

// The channel levels that relative steps scale from, and the setup they
// were taken for (null: stale).
int copied_levels[MIXER_CHANNELS];
const MachineSetup* copied_for = nullptr;

void volume(int, int step) {
  int db = sound_master_attenuation();
  if (step) {
    db = std::clamp(db + step, -32, 0);
    sound_set_master_attenuation(db);
  }
  char text[32];
  std::snprintf(text, sizeof text, "Volume %3ddB", db);
  ui_osd_draw_bar(text, (db + 32) * 100 / 32);
}

void brightness(int, int step) {
  int b = osd_fetch_brightness();
  if (step) {
    b = std::clamp(b + 5 * step, 0, 100);
    osd_store_brightness(b);
  }
  char text[32];
  std::snprintf(text, sizeof text, "Brightness %3d%%", b);
  ui_osd_draw_bar(text, b);
}

void gamma(int, int step) {
  const bool vector = Machine->setup && (Machine->setup->video_flags & VIDEO_IS_VECTOR);
  float g = vector ? vector_get_gamma() : osd_fetch_gamma();
  if (step) {
    g = std::clamp(g + 0.05f * float(step), 0.5f, 2.0f);
    if (vector)
      vector_set_gamma(g);
    else
      osd_store_gamma(g);
  }
  char text[32];
  std::snprintf(text, sizeof text, "Gamma %1.2f", double(g));
  ui_osd_draw_bar(text, int((double(g) - 0.5) * (100.0 / 1.5)));
}

void channel(int ch, int step) { ui_osd_channel_level(ch, step); }

}  // namespace

void ui_osd_channel_level(int ch, int step) {
  const bool all = key_is_down(STDKEY_LSHIFT) || key_is_down(STDKEY_RSHIFT);
  const bool fine = key_is_down(STDKEY_LCONTROL) || key_is_down(STDKEY_RCONTROL);
  const bool relative = key_is_down(STDKEY_ALT) || key_is_down(STDKEY_ALTGR);
  if (!fine) step *= 5;
  if (step && relative) {
    if (copied_for != Machine->setup) {
      for (int i = 0; i < MIXER_CHANNELS; i++) copied_levels[i] = mix_channel_get_level(i);
      copied_for = Machine->setup;
    }
    // Scaling from the copy keeps the channels' proportions over many steps.
    const double ratio =
        copied_levels[ch] ? double(mix_channel_get_level(ch) + step) / copied_levels[ch] : 1.0;
    bool over = false;
    for (int i = 0; i < MIXER_CHANNELS; i++)
      if (mix_channel_get_name(i) && copied_levels[i] * ratio > 100) over = true;
    if (!over)
      for (int i = 0; i < MIXER_CHANNELS; i++) mix_channel_set_level(i, int(copied_levels[i] * ratio));
  } else if (step) {
    copied_for = nullptr;
    const int level = std::clamp(mix_channel_get_level(ch) + step, 0, 100);
    if (all)
      for (int i = 0; i < MIXER_CHANNELS; i++) mix_channel_set_level(i, level);
    else
      mix_channel_set_level(ch, level);
  }
  const int level = mix_channel_get_level(ch);
  char text[80];
  if (all)
    std::snprintf(text, sizeof text, "ALL CHANNELS Volume %3d%%", level);
  else if (relative)
    std::snprintf(text, sizeof text, "ALL CHANNELS Relative %3d%%", level);
  else
    std::snprintf(text, sizeof text, "%.40s Volume %3d%%", mix_channel_get_name(ch) ? mix_channel_get_name(ch) : "", level);
  ui_osd_draw_bar(text, level);
}

void ui_osd_init() {
  adjusters.clear();
  adjusters.push_back({volume, 0});
  for (int ch = 0; ch < MIXER_CHANNELS; ch++)
    if (mix_channel_get_name(ch)) adjusters.push_back({channel, ch});
  adjusters.push_back({brightness, 0});
  adjusters.push_back({gamma, 0});
  copied_for = nullptr;
}

int ui_osd_count() { return int(adjusters.size()); }

void ui_osd_step(int adjuster, int step) {
  if (adjuster < 0 || adjuster >= int(adjusters.size())) return;
  adjusters[size_t(adjuster)].adjust(adjusters[size_t(adjuster)].param, step);
}

void ui_osd_draw_bar(const char* text, int percent) {
  const int fw = Machine->ui_font_width, fh = Machine->ui_font_height;
  if (fw <= 0 || fh <= 0) return;
  const int cells = Machine->ui_width / fw * 19 / 20;
  const int box_w = cells * fw, bar_w = (cells - 1) * fw;
  const int bottom = Machine->ui_height;
  ui_draw_box((Machine->ui_width - box_w) / 2, bottom - 7 * fh / 2, box_w, 3 * fh);
  const int bar_left = (Machine->ui_width - bar_w) / 2, bar_top = bottom - 3 * fh;
  // The bar: an outline filled from the left to the percentage.
  ui_draw_box(bar_left, bar_top, bar_w, fh);
  ui_fill_rect(bar_left, bar_top, bar_w * std::clamp(percent, 0, 100) / 100, fh, 1);
  const int len = int(std::strlen(text));
  ui_draw_string(text, (Machine->ui_width - len * fw) / 2, bottom - 7 * fh / 4);
}

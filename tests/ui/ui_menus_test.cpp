// Setup menus driven by scripted keys: remapping keys and joysticks (general
// and per system), DIP switches, analog settings, bookkeeping, and the rows
// that depend on the cheat option.
#include <vector>

#include "core/romload.h"
#include "input/settings.h"
#include "ui/ui_fixture.h"

namespace {

constexpr InputPort test_ports[] = {
    port_start(),
    port_bit(0x01, 0x01, IPT_FIRE1),
    port_dip_name(0x06, 0x06, "Lives"),  // 0x06 is none of its settings
    port_dip_setting(0x00, "2"),
    port_dip_setting(0x02, "3"),
    port_dip_setting(0x04, "4"),
    port_dip_name(0x08, 0x08, "Demo Sounds"),
    port_dip_setting(0x00, "Off"),
    port_dip_setting(0x08, "On"),
    {.mask = 0x10, .default_value = 0x10, .type = IPT_DIP_NAME | IPF_CHEAT_ONLY, .name = "Secret",
     .key = KEYSEL_NONE, .joy = KEYSEL_NONE},
    port_dip_setting(0x00, "Off"),
    port_start(),
    port_analog(0xff, 0x80, IPT_PADDLE_AXIS),
    port_analog_ext(0, 0xff, 255, 1),
    port_end(),
};
static_assert(ports_valid(test_ports));

// Main menu rows with an analog control and no joystick.
enum Row { KEYS_GENERAL, JOYS_GENERAL, KEYS_MACHINE, JOYS_MACHINE, DIPS, ANALOG, BOOKKEEPING };

class UiMenus : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    use_ports(test_ports);
    ui_init();
    inports_reset();
  }
  void open(int row) {
    tap(KEY_TAB);
    for (int i = 0; i < row; i++) tap(KEY_DOWN);
    tap(KEY_ENTER);
  }
  int port0_with(int raw) {
    hold(raw);
    inports_update();
    release(raw);
    return inport_read(0);
  }
};

TEST_F(UiMenus, RemappedMachineKeyTakesEffectAndCancelRestoresTheDefault) {
  EXPECT_EQ(port0_with(KEY_LCONTROL) & 1, 0);
  open(KEYS_MACHINE);
  EXPECT_TRUE(find_text("P1 Button 1"));
  tap(KEY_ENTER);  // wait for a key
  frame();
  EXPECT_TRUE(find_text("\x11    \x10"));
  tap(KEY_Z);
  EXPECT_EQ(ports[1].key, STDKEY_Z);
  int x = 0, y = 0, color = 0;
  ASSERT_TRUE(find_text("P1 Button 1", &x, &y));
  // The own key is shown highlighted, right-aligned in the box.
  int vx = x;
  while (vx < SCREEN_W && char_at(vx, y) != 'Z') vx += 6;
  ASSERT_EQ(char_at(vx, y, &color), 'Z');
  EXPECT_EQ(color, 1);
  EXPECT_EQ(port0_with(KEY_Z) & 1, 0);
  EXPECT_EQ(port0_with(KEY_LCONTROL) & 1, 1);

  tap(KEY_ENTER);
  tap(KEY_ESC);  // the cancel key puts the general default back
  EXPECT_EQ(ports[1].key, KEYSEL_DEFAULT);
  EXPECT_EQ(port0_with(KEY_LCONTROL) & 1, 0);
  EXPECT_TRUE(ui_setup_is_open());
}

TEST_F(UiMenus, LongControlListsKeepTheirRowsApartFromTheWaitState) {
  // 300 rows: a row number above 255 must not read as "waiting".
  std::vector<InputPort> many = {port_start()};
  for (int i = 0; i < 300; i++) many.push_back(port_bit(0x01, 0x01, IPT_FIRE1));
  many.push_back(port_end());
  const std::vector<InputPort> table = many;
  use_ports(table.data());
  ui_init();
  open(KEYS_MACHINE);
  tap(KEY_UP);  // wraps to "Return to Main Menu"
  tap(KEY_UP);  // the last control row
  tap(KEY_ENTER);
  tap(KEY_Z);
  EXPECT_EQ(ports[300].key, STDKEY_Z);
  EXPECT_EQ(ports[299].key, KEYSEL_DEFAULT);
  tap(KEY_UP);
  tap(KEY_ENTER);
  tap(KEY_X);
  EXPECT_EQ(ports[299].key, STDKEY_X);
}

TEST_F(UiMenus, GeneralKeysCannotTakeTheCancelKeyAndRemapTheInterface) {
  open(KEYS_GENERAL);
  ASSERT_EQ(default_inputs[0].type, uint32_t(UIKEY_CONFIG_MENU));
  tap(KEY_ENTER);
  tap(KEY_ESC);  // cancels the wait
  EXPECT_EQ(default_inputs[0].key, STDKEY_TAB);
  tap(KEY_ENTER);
  tap(KEY_F1);
  EXPECT_EQ(default_inputs[0].key, STDKEY_F1);
  // F1 is now the menu key: it closes the menu, TAB no longer opens it.
  tap(KEY_F1);
  EXPECT_FALSE(ui_setup_is_open());
  tap(KEY_TAB);
  EXPECT_FALSE(ui_setup_is_open());
  tap(KEY_F1);
  EXPECT_TRUE(ui_setup_is_open());
}

TEST_F(UiMenus, JoystickWaitTakesNewInputNoneOrCancel) {
  open(JOYS_GENERAL);
  // Every row has a joystick code; the first is "Config Menu".
  tap(KEY_ENTER);
  host.joys.insert(joycode_button(1, 2));
  frame();
  host.joys.clear();
  frame();
  const int up = 0;
  EXPECT_EQ(default_inputs[up].joy, stdjoy_button(1, 2));
  tap(KEY_ENTER);
  tap(KEY_N);
  EXPECT_EQ(default_inputs[up].joy, STDJOY_NONE);
  tap(KEY_ENTER);
  tap(KEY_ESC);
  EXPECT_EQ(default_inputs[up].joy, STDJOY_NONE);
  EXPECT_TRUE(ui_setup_is_open());
}

TEST_F(UiMenus, InvalidDipSettingShowsInvalidAndTakesTheFirstSetting) {
  open(DIPS);
  int x = 0, y = 0;
  ASSERT_TRUE(find_text("Lives", &x, &y));
  EXPECT_TRUE(find_text("\x11INVALID"));  // both triangles without a matching setting
  EXPECT_TRUE(find_text("\x10"));
  EXPECT_FALSE(find_text("Secret"));  // cheat-only
  tap(KEY_RIGHT);
  EXPECT_EQ(ports[2].default_value, 0x00);
  EXPECT_FALSE(find_text("\x11"));  // the first setting: no left triangle
  EXPECT_TRUE(find_text("2\x10"));
  tap(KEY_RIGHT);
  tap(KEY_RIGHT);
  EXPECT_EQ(ports[2].default_value, 0x04);
  tap(KEY_RIGHT);  // the last setting stays
  EXPECT_EQ(ports[2].default_value, 0x04);
  EXPECT_FALSE(find_text("\x10"));
  tap(KEY_LEFT);
  EXPECT_EQ(ports[2].default_value, 0x02);
  // The next switch.
  tap(KEY_DOWN);
  tap(KEY_LEFT);
  EXPECT_EQ(ports[6].default_value, 0x00);
}

TEST_F(UiMenus, SystemWithoutDipSwitchesReturnsAtOnce) {
  static const InputPort plain[] = {port_start(), port_bit(0x01, 0x01, IPT_FIRE1), port_end()};
  use_ports(plain);
  ui_init();
  open(4);  // "Dip Switches" is the fifth row here too
  frame();
  EXPECT_TRUE(ui_setup_is_open());
  EXPECT_TRUE(find_text("Keys (general)"));
  EXPECT_FALSE(find_text("Analog Controls"));
}

TEST_F(UiMenus, AnalogSettingsStayWithinTheirRange) {
  open(ANALOG);
  EXPECT_TRUE(find_text("Paddle Key/Joy Speed"));
  EXPECT_TRUE(find_text("255%"));
  auto delta = [&] { return int(ports[13].type >> 16 & 0xff); };
  auto sensitivity = [&] { return int(ports[13].type >> 8 & 0xff); };
  tap(KEY_LEFT);
  EXPECT_EQ(delta(), 1);
  tap(KEY_RIGHT);
  EXPECT_EQ(delta(), 2);
  tap(KEY_DOWN);
  tap(KEY_RIGHT);
  EXPECT_NE(ports[12].type & IPF_REVERSE, 0u);
  EXPECT_TRUE(find_text("On"));
  tap(KEY_DOWN);
  tap(KEY_RIGHT);
  EXPECT_EQ(sensitivity(), 255);
  tap(KEY_LEFT);
  EXPECT_EQ(sensitivity(), 254);
  EXPECT_EQ(ports[13].type & IPT_TYPE_MASK, uint32_t(IPT_ANALOG_EXT));
}

TEST_F(UiMenus, BookkeepingShowsCountersOrNA) {
  coin_count[0] = 3;
  coin_count[1] = 0;
  coin_count[2] = 12;
  dispensed_tickets = 0;
  open(BOOKKEEPING);
  frame();
  EXPECT_TRUE(find_text("Tickets dispensed: NA"));
  EXPECT_TRUE(find_text("Coin A: 3"));
  EXPECT_TRUE(find_text("Coin B: NA"));
  EXPECT_TRUE(find_text("Coin C: 12"));
  EXPECT_TRUE(find_text("\x1a Return to Main Menu \x1b"));
  tap(KEY_ESC);
  frame();
  EXPECT_TRUE(find_text("Bookkeeping Info"));
  for (unsigned& c : coin_count) c = 0;
}

TEST_F(UiMenus, CheatRowsOnlyWithTheCheatOption) {
  tap(KEY_TAB);
  EXPECT_TRUE(find_text("Reset Machine"));
  EXPECT_FALSE(find_text("Cheat"));
  tap(KEY_ESC);
  run_options.cheat = 1;
  ui_init();
  tap(KEY_TAB);
  EXPECT_TRUE(find_text("Cheat"));
  tap(KEY_ESC);
  open(DIPS);
  EXPECT_TRUE(find_text("Secret"));
}

TEST_F(UiMenus, MenuRemembersItsPlaceAndReturnRowStartsOver) {
  tap(KEY_TAB);
  tap(KEY_DOWN);
  tap(KEY_DOWN);
  tap(KEY_ESC);
  EXPECT_FALSE(ui_setup_is_open());
  tap(KEY_TAB);
  EXPECT_TRUE(find_text("\x1a"));
  int x = 0, y = 0, ax = 0, ay = 0;
  ASSERT_TRUE(find_text("Keys (this machine)", &x, &y));
  ASSERT_TRUE(find_text("\x1a", &ax, &ay));
  EXPECT_EQ(ay, y);
  // Up from the first row wraps to "Return to Machine", which closes.
  tap(KEY_UP);
  tap(KEY_UP);
  tap(KEY_UP);
  tap(KEY_ENTER);
  EXPECT_FALSE(ui_setup_is_open());
  tap(KEY_TAB);
  ASSERT_TRUE(find_text("Keys (general)", &x, &y));
  ASSERT_TRUE(find_text("\x1a", &ax, &ay));
  EXPECT_EQ(ay, y);
  // Reset Machine acts and the menu stays.
  tap(KEY_UP);
  tap(KEY_UP);
  tap(KEY_ENTER);
  EXPECT_EQ(resets, 1);
  EXPECT_TRUE(ui_setup_is_open());
}

}  // namespace

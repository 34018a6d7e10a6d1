#pragma once
// Every resource number of the program under its name: dialogs (IDD_), controls (IDC_), menu
// commands (ID_), strings (IDS_), bitmaps (IDB_) and the other resources: icon, menus, GIF
// pictures (IDR_). The numbers are the design's own and must not change: tests of the templates
// hold them (tests/res), and the window code uses only the names.
//
// Numbers are per dialog, so the same number can have a name in each dialog that uses it (1006 is
// "Connection" in the main window and "Connect" in the Serial Configuration dialog). OK and Cancel
// are the platform's IDOK and IDCANCEL.

// Dialogs.
constexpr int IDD_TERMINAL = 102;
constexpr int IDD_WIRELESS_UART = 103;
constexpr int IDD_ABOUTBOX = 129;
constexpr int IDD_PORT_SETTINGS = 132;
constexpr int IDD_TX_DATA = 134;

// Strings.
constexpr int IDS_ABOUTBOX = 101;

// Icon, menus, GIF pictures.
constexpr int IDR_MAINFRAME = 128;
constexpr int IDR_MENU_INRICH = 184;    // the log pane's context menu
constexpr int IDR_MENU_TERMINAL = 185;  // the main window's menu bar
constexpr int IDR_GIF_BUSY = 144;
constexpr int IDR_GIF_READY = 145;

// Bitmaps.
constexpr int IDB_LOGO = 143;
constexpr int IDB_LIST_HEADER = 198;  // the multi-data list header's check-box images

// Menu commands.
constexpr unsigned IDM_ABOUTBOX = 16;  // system-menu item; the platform keeps the low four bits
constexpr unsigned ID_INFO_ABOUT = 32771;
constexpr unsigned ID_TOOLS_WIRELESS_UART = 32772;
constexpr unsigned ID_INRICH_SELECT_ALL = 32795;
constexpr unsigned ID_INRICH_COPY = 32798;
constexpr unsigned ID_INRICH_CLEAR = 32799;
constexpr unsigned ID_INRICH_WRAP_LINES = 32800;  // beyond the design: long lines wrap
constexpr unsigned ID_INRICH_TIME_STAMPS = 32803;  // beyond the design: lines begin with the time
constexpr unsigned ID_INRICH_SAVE_AS = 32804;      // beyond the design: the pane's text to a file
constexpr unsigned ID_INRICH_FIND = 32840;         // beyond the design: the pane's find bar
// Beyond the design: the session log (File menu).
constexpr unsigned ID_FILE_START_LOG = 32801;
constexpr unsigned ID_FILE_STOP_LOG = 32802;
constexpr unsigned ID_APP_EXIT = 57602;
constexpr unsigned ID_HELP = 57670;

// The log panes are created by the window, not by its template; both carry this id.
constexpr int IDC_LOG_PANE = 100;

// Main window (IDD_TERMINAL).
constexpr int IDC_CONNECTION = 1006;
constexpr int IDC_RX_PANE_AREA = 1010;  // hidden placeholders whose rectangles the panes take
constexpr int IDC_TX_PANE_AREA = 1011;
constexpr int IDC_TX_ASCII = 1013;
constexpr int IDC_TX_HEX = 1014;
constexpr int IDC_RX_ASCII = 1015;
constexpr int IDC_RX_HEX = 1016;
constexpr int IDC_PERIODIC = 1020;
constexpr int IDC_IMMEDIATELY = 1021;
constexpr int IDC_SETTINGS_PORT = 1022;  // the settings row: what the last Connect chose
constexpr int IDC_SETTINGS_PARITY = 1023;
constexpr int IDC_SETTINGS_STOP = 1024;
constexpr int IDC_SETTINGS_DATA = 1025;
constexpr int IDC_SETTINGS_RATE = 1026;
constexpr int IDC_LINE_FEED = 1027;
constexpr int IDC_PERIOD_MS = 1028;
constexpr int IDC_SEND = 1029;
constexpr int IDC_SETTINGS_INTERVAL = 1030;
constexpr int IDC_TX_EDIT = 1031;      // also the edit of the TX DATA dialog
constexpr int IDC_STATUS_PORT = 1032;  // the bottom row: "Port Closed" or the open port
constexpr int IDC_STATUS_TIME = 1033;
constexpr int IDC_STATUS_SPARE = 1034;  // nothing fills it
constexpr int IDC_INSERT = 1035;
constexpr int IDC_LOGO = 1036;
constexpr int IDC_UPDATE = 1037;
constexpr int IDC_DELETE = 1038;
constexpr int IDC_MULTI_DATA = 1039;
constexpr int IDC_MULTI_INTERVAL_MS = 1040;
constexpr int IDC_MULTI_DATA_LIST = 1041;
constexpr int IDC_OWNER_LINE = 1043;
constexpr int IDC_MULTI_INTERVAL_UNIT = 1044;
constexpr int IDC_RET = 1059;

// Serial Configuration (IDD_PORT_SETTINGS).
constexpr int IDC_PORT = 1000;
constexpr int IDC_BAUD_RATE = 1001;
constexpr int IDC_DATA_BITS = 1002;
constexpr int IDC_STOP_BITS = 1003;
constexpr int IDC_PARITY = 1004;
constexpr int IDC_CONNECT = 1006;
constexpr int IDC_TX_INTERVAL = 1038;
constexpr int IDC_TX_INTERVAL_MS = 1039;

// About box (IDD_ABOUTBOX).
constexpr int IDC_HISTORY = 1040;

// TX DATA (IDD_TX_DATA): OK, Cancel, IDC_TX_EDIT and the notation.
constexpr int IDC_TX_DATA_MODE = 1042;

// Wireless UART (IDD_WIRELESS_UART): the top bar and Close (IDCANCEL).
constexpr int IDC_ENABLE_READ_WRITE = 1025;
constexpr int IDC_READ_ALL = 1054;
constexpr int IDC_WAIT_STATUS = 1055;
constexpr int IDC_DEVICE_TYPE = 1056;
constexpr int IDC_WAKEUP_LABEL = 1058;  // "Wakeup Period(s)" or "Save DSN in FLASH"
constexpr int IDC_BUSY_INDICATOR = 1060;
constexpr int IDC_ENABLE_STATUS_RETURN = 1064;

// Wireless UART register rows, named after their registers: _EDIT the value to write, _SHOW the
// value read, _WRITE and _READ the buttons. Two-setting registers have one pair of buttons; the
// MODE and OPTION bits (bit k of a byte is BIT0 + k) have one pair for all sixteen.
constexpr int IDC_CHANNEL_EDIT = 1101;
constexpr int IDC_TX_POWER_EDIT = 1102;
constexpr int IDC_NETWORK_ID_EDIT = 1103;
constexpr int IDC_DEST_ADDR_EDIT = 1104;
constexpr int IDC_DEVICE_ADDR_EDIT = 1105;
constexpr int IDC_DSN_FILTER_EDIT = 1106;
constexpr int IDC_ACKREQ_EDIT = 1107;
constexpr int IDC_MAX_PAYLOAD_EDIT = 1108;
constexpr int IDC_CHANNEL_ACCESS_RETRY_EDIT = 1109;
constexpr int IDC_NOACK_RETRY_EDIT = 1110;
constexpr int IDC_TX_NUMBER_EDIT = 1111;
constexpr int IDC_INTER_PKT_DURATION_EDIT = 1112;
constexpr int IDC_WAKEUP_PERIOD_EDIT = 1113;
constexpr int IDC_ACTIVE_TIME_EDIT = 1114;
constexpr int IDC_SECURITY_SUITE_EDIT = 1115;
constexpr int IDC_SECURITY_KEY_EDIT = 1116;
constexpr int IDC_SERIAL_BPS_EDIT = 1117;
constexpr int IDC_MODE_BIT0_EDIT = 1118;
constexpr int IDC_MODE_BIT1_EDIT = 1119;
constexpr int IDC_MODE_BIT2_EDIT = 1120;
constexpr int IDC_MODE_BIT3_EDIT = 1121;
constexpr int IDC_MODE_BIT4_EDIT = 1122;
constexpr int IDC_MODE_BIT5_EDIT = 1123;
constexpr int IDC_MODE_BIT6_EDIT = 1124;
constexpr int IDC_MODE_BIT7_EDIT = 1125;
constexpr int IDC_OPTION_BIT0_EDIT = 1126;
constexpr int IDC_OPTION_BIT1_EDIT = 1127;
constexpr int IDC_OPTION_BIT2_EDIT = 1128;
constexpr int IDC_OPTION_BIT3_EDIT = 1129;
constexpr int IDC_OPTION_BIT4_EDIT = 1130;
constexpr int IDC_OPTION_BIT5_EDIT = 1131;
constexpr int IDC_OPTION_BIT6_EDIT = 1132;
constexpr int IDC_OPTION_BIT7_EDIT = 1133;
constexpr int IDC_FLASH_SAVE_EDIT = 1134;

constexpr int IDC_CHANNEL_WRITE = 1151;  // first of the WRITE range
constexpr int IDC_TX_POWER_WRITE = 1152;
constexpr int IDC_NETWORK_ID_WRITE = 1153;
constexpr int IDC_DEST_ADDR_WRITE = 1154;
constexpr int IDC_DEVICE_ADDR_WRITE = 1155;
constexpr int IDC_DSN_ACKREQ_WRITE = 1156;
constexpr int IDC_MAX_PAYLOAD_WRITE = 1157;
constexpr int IDC_RETRY_WRITE = 1158;
constexpr int IDC_TX_NUMBER_WRITE = 1159;
constexpr int IDC_INTER_PKT_DURATION_WRITE = 1160;
constexpr int IDC_WAKEUP_PERIOD_WRITE = 1161;
constexpr int IDC_ACTIVE_TIME_WRITE = 1162;
constexpr int IDC_SECURITY_SUITE_WRITE = 1163;
constexpr int IDC_SECURITY_KEY_WRITE = 1164;
constexpr int IDC_SERIAL_BPS_WRITE = 1165;
constexpr int IDC_MODE_OPTION_WRITE = 1166;
constexpr int IDC_FLASH_SAVE_WRITE = 1167;  // last of the WRITE range

constexpr int IDC_CHANNEL_SHOW = 1201;
constexpr int IDC_TX_POWER_SHOW = 1202;
constexpr int IDC_NETWORK_ID_SHOW = 1203;
constexpr int IDC_DEST_ADDR_SHOW = 1204;
constexpr int IDC_DEVICE_ADDR_SHOW = 1205;
constexpr int IDC_DSN_FILTER_SHOW = 1206;
constexpr int IDC_ACKREQ_SHOW = 1207;
constexpr int IDC_MAX_PAYLOAD_SHOW = 1208;
constexpr int IDC_CHANNEL_ACCESS_RETRY_SHOW = 1209;
constexpr int IDC_NOACK_RETRY_SHOW = 1210;
constexpr int IDC_TX_NUMBER_SHOW = 1211;
constexpr int IDC_INTER_PKT_DURATION_SHOW = 1212;
constexpr int IDC_WAKEUP_PERIOD_SHOW = 1213;
constexpr int IDC_ACTIVE_TIME_SHOW = 1214;
constexpr int IDC_SECURITY_SUITE_SHOW = 1215;
constexpr int IDC_SECURITY_KEY_SHOW = 1216;
constexpr int IDC_SERIAL_BPS_SHOW = 1217;
constexpr int IDC_MODE_BIT0_SHOW = 1218;
constexpr int IDC_MODE_BIT1_SHOW = 1219;
constexpr int IDC_MODE_BIT2_SHOW = 1220;
constexpr int IDC_MODE_BIT3_SHOW = 1221;
constexpr int IDC_MODE_BIT4_SHOW = 1222;
constexpr int IDC_MODE_BIT5_SHOW = 1223;
constexpr int IDC_MODE_BIT6_SHOW = 1224;
constexpr int IDC_MODE_BIT7_SHOW = 1225;
constexpr int IDC_OPTION_BIT0_SHOW = 1226;
constexpr int IDC_OPTION_BIT1_SHOW = 1227;
constexpr int IDC_OPTION_BIT2_SHOW = 1228;
constexpr int IDC_OPTION_BIT3_SHOW = 1229;
constexpr int IDC_OPTION_BIT4_SHOW = 1230;
constexpr int IDC_OPTION_BIT5_SHOW = 1231;
constexpr int IDC_OPTION_BIT6_SHOW = 1232;
constexpr int IDC_OPTION_BIT7_SHOW = 1233;

constexpr int IDC_CHANNEL_READ = 1251;  // first of the READ range
constexpr int IDC_TX_POWER_READ = 1252;
constexpr int IDC_NETWORK_ID_READ = 1253;
constexpr int IDC_DEST_ADDR_READ = 1254;
constexpr int IDC_DEVICE_ADDR_READ = 1255;
constexpr int IDC_DSN_ACKREQ_READ = 1256;
constexpr int IDC_MAX_PAYLOAD_READ = 1257;
constexpr int IDC_RETRY_READ = 1258;
constexpr int IDC_TX_NUMBER_READ = 1259;
constexpr int IDC_INTER_PKT_DURATION_READ = 1260;
constexpr int IDC_WAKEUP_PERIOD_READ = 1261;
constexpr int IDC_ACTIVE_TIME_READ = 1262;
constexpr int IDC_SECURITY_SUITE_READ = 1263;
constexpr int IDC_SECURITY_KEY_READ = 1264;
constexpr int IDC_SERIAL_BPS_READ = 1265;
constexpr int IDC_MODE_OPTION_READ = 1266;  // last of the READ range

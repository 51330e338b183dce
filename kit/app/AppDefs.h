// The kit's system message codes. Header only.
#ifndef KIT_APP_DEFS_H
#define KIT_APP_DEFS_H

#include <SupportDefs.h>

// A team is a process; its id is the process id.
typedef int32 team_id;

enum : uint32 {
	// Application
	B_ABOUT_REQUESTED = '_ABR',
	B_ARGV_RECEIVED = '_ARG',
	B_QUIT_REQUESTED = '_QRQ',
	B_READY_TO_RUN = '_RTR',
	B_REFS_RECEIVED = '_RRC',
	B_SILENT_RELAUNCH = 'AREL',
	B_PULSE = '_PUL',
	B_CANCEL = '_CNC',
	B_APP_ACTIVATED = '_ACT',

	// Windows and input
	B_KEY_DOWN = '_KYD',
	B_KEY_UP = '_KYU',
	B_UNMAPPED_KEY_DOWN = '_UKD',
	B_UNMAPPED_KEY_UP = '_UKU',
	B_MODIFIERS_CHANGED = '_MCH',
	B_MOUSE_DOWN = '_MDN',
	B_MOUSE_MOVED = '_MMV',
	B_MOUSE_UP = '_MUP',
	B_MOUSE_WHEEL_CHANGED = '_MWC',
	B_WINDOW_ACTIVATED = '_ACT',
	B_WINDOW_MOVED = '_WMV',
	B_WINDOW_RESIZED = '_WRS',
	B_MINIMIZE = '_WMN',
	B_ZOOM = '_WZM',
	B_WORKSPACE_ACTIVATED = '_WAC',
	B_WORKSPACES_CHANGED = '_WCG',
	B_SCREEN_CHANGED = '_SCH',
	B_VIEW_MOVED = '_VMV',
	B_VIEW_RESIZED = '_VRS',

	// Data and editing
	B_SIMPLE_DATA = 'DATA',
	B_MIME_DATA = 'MIME',
	B_ARCHIVED_OBJECT = 'ARCV',
	B_CUT = 'CCUT',
	B_COPY = 'COPY',
	B_PASTE = 'PSTE',
	B_SELECT_ALL = 'SALL',
	B_UNDO = 'UNDO',
	B_REDO = 'REDO',
	B_CLIPBOARD_CHANGED = 'CLCH',

	// Replies and control
	B_NO_REPLY = '_NRP',
	B_REPLY = '_RPL',
	B_MESSAGE_NOT_UNDERSTOOD = '_MNU',
	B_CONTROL_INVOKED = '_CIV',
	B_CONTROL_MODIFIED = '_CMD',
	B_SET_PROPERTY = 'PSET',
	B_GET_PROPERTY = 'PGET',
};

#endif

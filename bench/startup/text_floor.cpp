// The least a program drawing text with this text stack must do before its first frame: start
// fontconfig with the system configuration, lay out one line with pango in the default sans face,
// draw it into a cairo image and put that image into a mapped X window. Start-up benchmarks
// measure it beside the kit's programs as the floor no program on this stack can go below.
// It then waits until it is ended.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <csignal>
#include <unistd.h>

namespace {

const int kWidth = 320;
const int kHeight = 70;

// The line drawn black on white into a new image surface.
cairo_surface_t*
DrawLine()
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
	cairo_t* cairo = cairo_create(surface);
	cairo_set_source_rgb(cairo, 1, 1, 1);
	cairo_paint(cairo);
	PangoLayout* layout = pango_cairo_create_layout(cairo);
	PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 12");
	pango_layout_set_font_description(layout, font);
	pango_layout_set_text(layout, "Run a command", -1);
	cairo_set_source_rgb(cairo, 0, 0, 0);
	cairo_move_to(cairo, 8, 8);
	pango_cairo_show_layout(cairo, layout);
	pango_font_description_free(font);
	g_object_unref(layout);
	cairo_destroy(cairo);
	cairo_surface_flush(surface);
	return surface;
}

// Maps a window and waits for its first Expose, so that the image put lands in it.
Window
MapWindow(Display* display)
{
	const int screen = DefaultScreen(display);
	Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 30, 30, kWidth,
		kHeight, 0, BlackPixel(display, screen), WhitePixel(display, screen));
	XStoreName(display, window, "text-floor");
	XSelectInput(display, window, ExposureMask);
	XMapWindow(display, window);
	XEvent event;
	do
		XNextEvent(display, &event);
	while (event.type != Expose);
	return window;
}

}


int
main()
{
	Display* display = XOpenDisplay(nullptr);
	if (display == nullptr)
		return 1;
	if (!FcInit())
		return 1;
	cairo_surface_t* surface = DrawLine();
	Window window = MapWindow(display);
	const int screen = DefaultScreen(display);
	XImage* image = XCreateImage(display, DefaultVisual(display, screen),
		DefaultDepth(display, screen), ZPixmap, 0,
		reinterpret_cast<char*>(cairo_image_surface_get_data(surface)), kWidth, kHeight, 32,
		cairo_image_surface_get_stride(surface));
	XPutImage(display, window, DefaultGC(display, screen), image, 0, 0, 0, 0, kWidth, kHeight);
	XFlush(display);
	pause();
	return 0;
}

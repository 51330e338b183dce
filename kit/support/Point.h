// A point in a view's coordinate space. A plain value type: threads copy it, never share it.
#ifndef KIT_POINT_H
#define KIT_POINT_H

#include <SupportDefs.h>

class BRect;

class BPoint {
public:
	constexpr BPoint() : x(0), y(0) {}
	constexpr BPoint(float x, float y) : x(x), y(y) {}

	void Set(float newX, float newY) { x = newX; y = newY; }
	// Moves the point to the nearest place inside the rectangle (edges included).
	void ConstrainTo(BRect rect);
	void PrintToStream() const;

	BPoint operator-() const { return BPoint(-x, -y); }
	BPoint operator+(const BPoint& other) const { return BPoint(x + other.x, y + other.y); }
	BPoint operator-(const BPoint& other) const { return BPoint(x - other.x, y - other.y); }
	BPoint& operator+=(const BPoint& other) { x += other.x; y += other.y; return *this; }
	BPoint& operator-=(const BPoint& other) { x -= other.x; y -= other.y; return *this; }
	bool operator==(const BPoint& other) const { return x == other.x && y == other.y; }
	bool operator!=(const BPoint& other) const { return !(*this == other); }

	float x;
	float y;
};

inline constexpr BPoint B_ORIGIN(0, 0);

#endif

#pragma once

// Where a drop-down list opens; Automatic opens upward only when the list would pass the screen bottom.
enum class FlxUIDropDownMenuDropDirection { Automatic, Down, Up };

-- Records every callback the game raises in it and every global the game sets, for the tests.
-- recordedCalls() gives {event = name, args = {...}, count = n} in order; recordedGlobals() gives
-- {name = global, value = value} in order (functions left out); answers[callback] is what the
-- callback returns.
local calls = {}
local globalsSet = {}
local shadow = {}

answers = {}

local callbacks = {
    "onCreate", "onLoaded", "onCreatePost", "onStartCountdown", "onCountdownTick", "onSongStart",
    "onUpdate", "onUpdatePost", "onPause", "onResume", "onKeyPress", "onKeyRelease", "noteMissPress",
    "goodNoteHit", "opponentNoteHit", "noteMiss", "onRecalculateRating", "onMoveCamera", "onEvent",
    "eventEarlyTrigger", "onStepHit", "onBeatHit", "onEndSong", "onGameOver", "onGameOverStart",
    "onGameOverConfirm", "onNextDialogue", "onSkipDialogue", "onDestroy", "onTweenCompleted",
    "onTimerCompleted", "onSoundFinished",
}
for _, name in ipairs(callbacks) do
    _G[name] = function(...)
        calls[#calls + 1] = { event = name, args = { ... }, count = select("#", ...) }
        return answers[name]
    end
end

function recordedCalls() return calls end
function recordedGlobals() return globalsSet end
function globalValue(name) return shadow[name] end
function clearRecords()
    calls = {}
    globalsSet = {}
end

-- Every later global lands in the shadow table, so each write (new or not) is seen.
setmetatable(_G, {
    __index = shadow,
    __newindex = function(_, name, value)
        if type(value) ~= "function" then
            globalsSet[#globalsSet + 1] = { name = name, value = value }
        end
        shadow[name] = value
    end,
})

function setAnswer(name, value) answers[name] = value end

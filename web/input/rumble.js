/**
 * Vibration for game events: a controller's two motors, or a phone's plain vibration.
 * Each event has its pulses, the least gap before it plays again and a priority; an effect
 * that is still playing gives way only to a higher priority.
 * @typedef {{ on: boolean, strength: 'light' | 'medium' | 'strong' }} VibrationSettings
 * @typedef {[duration: number, strong: number, weak: number, delay: number]} Pulse
 * @typedef {{ pulses: Pulse[], gap: number, priority: number, scaled: boolean }} Pattern
 * @typedef {{ playEffect: (type: string, params: object) => unknown, type?: string, effects?: string[] }} Actuator
 * @typedef {object} RumbleParts
 * @property {() => number} now
 * @property {() => ArrayLike<Gamepad | null> | null | undefined} getGamepads
 * @property {((pattern: number[]) => boolean) | undefined} vibrate the device's plain vibration, where there is one
 * @property {() => VibrationSettings} settings
 */

const HAPTICS_KEY = 'haptics';

export const STRENGTHS = Object.freeze({ light: 0.45, medium: 0.75, strong: 1 });

/** @type {Readonly<Record<string, Pattern>>} */
export const VIBRATION_PATTERNS = Object.freeze({
  hurt: { pulses: [[140, 0.75, 0.5, 0]], gap: 90, priority: 3, scaled: true },
  death: { pulses: [[600, 1, 0.7, 0]], gap: 800, priority: 5, scaled: false },
  hit: { pulses: [[45, 0, 0.35, 0]], gap: 70, priority: 1, scaled: false },
  kill: { pulses: [[70, 0.6, 0.9, 0], [70, 0.6, 0.9, 110]], gap: 250, priority: 4, scaled: false },
  refused: { pulses: [[90, 0.12, 0.25, 0]], gap: 500, priority: 1, scaled: false },
  lowHealth: { pulses: [[80, 0.45, 0, 0], [80, 0.3, 0, 180]], gap: 1400, priority: 0, scaled: false },
  ult: { pulses: [[120, 0.5, 0.8, 0], [200, 0.8, 1, 150]], gap: 600, priority: 4, scaled: false },
});

const GLOBAL_GAP_MS = 60;
const DUAL = 'dual-rumble';

/** @param {unknown} text @returns {VibrationSettings} */
export function readVibrationSettings(text) {
  let stored = null;
  try {
    stored = JSON.parse(String(text));
  } catch {
    // Unreadable: the defaults.
  }
  const object = stored !== null && typeof stored === 'object' ? stored : {};
  return {
    on: typeof object.on === 'boolean' ? object.on : true,
    strength: Object.hasOwn(STRENGTHS, object.strength) ? object.strength : 'medium',
  };
}

/**
 * @param {VibrationSettings} before
 * @param {Partial<VibrationSettings>} changes
 * @returns {VibrationSettings}
 */
export function changedVibrationSettings(before, changes) {
  return {
    on: 'on' in changes ? changes.on === true : before.on,
    strength: Object.hasOwn(STRENGTHS, changes.strength ?? '') ? changes.strength : before.strength,
  };
}

/** @type {import('./stored-setting.js').SettingCodec<VibrationSettings>} */
export const vibrationCodec = {
  read: (prefs) => readVibrationSettings(prefs.get(HAPTICS_KEY)),
  write: (prefs, { on, strength }) => prefs.set(HAPTICS_KEY, JSON.stringify({ on, strength })),
};

/** @param {unknown} actuator @returns {actuator is Actuator} */
function offersDualMotors(actuator) {
  if (!actuator || typeof actuator !== 'object' || typeof actuator.playEffect !== 'function') return false;
  return actuator.type === DUAL || (Array.isArray(actuator.effects) && actuator.effects.includes(DUAL));
}

/**
 * The first connected controller with the standard mapping that has two motors, else the first
 * connected one that has them.
 * @param {RumbleParts['getGamepads']} getGamepads
 * @returns {Actuator | null}
 */
function padActuator(getGamepads) {
  let pads;
  try {
    pads = getGamepads();
  } catch {
    return null;
  }
  if (!pads) return null;
  let fallback = null;
  for (let i = 0; i < pads.length; i++) {
    const pad = pads[i];
    if (!pad?.connected || !offersDualMotors(pad.vibrationActuator)) continue;
    if (pad.mapping === 'standard') return pad.vibrationActuator;
    fallback ??= pad.vibrationActuator;
  }
  return fallback;
}

/** @param {unknown} amount */
function amountFactor(amount) {
  const value = typeof amount === 'number' && !Number.isNaN(amount) ? amount : 0;
  return 0.35 + 0.65 * Math.min(1, Math.max(0, value));
}

export class Rumble {
  /** @type {Map<string, number>} event to the time it last played */
  #played = new Map();
  #lastAt = -Infinity;
  #busyUntil = -Infinity;
  #priority = -Infinity;

  /** @param {RumbleParts} parts */
  constructor({ now, getGamepads, vibrate, settings }) {
    this.now = now;
    this.getGamepads = getGamepads;
    this.vibrate = vibrate;
    this.settings = settings;
  }

  /**
   * @param {string} event one of the patterns' names
   * @param {number} [amount] from 0 to 1, for the events scaled by it
   * @returns {boolean} whether it played
   */
  play(event, amount) {
    const pattern = Object.hasOwn(VIBRATION_PATTERNS, event) ? VIBRATION_PATTERNS[event] : null;
    const { on, strength } = this.settings();
    if (!pattern || !on) return false;
    const actuator = padActuator(this.getGamepads);
    if (!actuator && typeof this.vibrate !== 'function') return false;

    const now = this.now();
    if (now - (this.#played.get(event) ?? -Infinity) < pattern.gap) return false;
    const higher = pattern.priority > this.#priority;
    if (now < this.#busyUntil && !higher) return false;
    if (now - this.#lastAt < GLOBAL_GAP_MS && !higher) return false;

    const share = Object.hasOwn(STRENGTHS, strength) ? STRENGTHS[strength] : STRENGTHS.medium;
    const factor = share * (pattern.scaled ? amountFactor(amount) : 1);
    const end = actuator ? playOnPad(actuator, pattern.pulses, factor) : playPlain(this.vibrate, pattern.pulses, factor);
    if (end === null) return false;
    this.#played.set(event, now);
    this.#lastAt = now;
    this.#busyUntil = now + end;
    this.#priority = pattern.priority;
    return true;
  }
}

/**
 * The pulses' start times after the first one's: each after the previous one's duration and
 * its own delay.
 * @param {Pulse[]} pulses
 */
function pulseStarts(pulses) {
  const starts = [];
  let at = 0;
  for (const [duration, , , delay] of pulses) {
    at += delay;
    starts.push(at);
    at += duration;
  }
  return { starts, end: at };
}

/**
 * A new effect cuts the one playing short, so each pulse is asked for when the one before it
 * has finished; an effect cut short by a later event ends the chain.
 * @param {Actuator} actuator
 * @param {Pulse[]} pulses
 * @param {number} factor
 * @returns {number | null} when the last pulse ends, or null when nothing played
 */
function playOnPad(actuator, pulses, factor) {
  const playPulse = (index) => {
    const [duration, strong, weak, delay] = pulses[index];
    const done = actuator.playEffect(DUAL, {
      startDelay: delay,
      duration,
      strongMagnitude: Math.min(1, strong * factor),
      weakMagnitude: Math.min(1, weak * factor),
    });
    Promise.resolve(done)
      .then((result) => {
        if (result === 'complete' && index + 1 < pulses.length) playPulse(index + 1);
      })
      .catch(() => {});
  };
  try {
    playPulse(0);
  } catch {
    return null;
  }
  return pulseStarts(pulses).end;
}

/**
 * One pattern of on and off times: a pulse whose stronger motor is below 0.08 is left silent,
 * the others vibrate for a share of their duration that grows with their strength.
 * @param {(pattern: number[]) => boolean} vibrate
 * @param {Pulse[]} pulses
 * @param {number} factor
 * @returns {number | null}
 */
function playPlain(vibrate, pulses, factor) {
  const { starts, end } = pulseStarts(pulses);
  const pattern = [];
  let cursor = 0;
  pulses.forEach(([duration, strong, weak], index) => {
    const value = Math.max(Math.min(1, strong * factor), 0.8 * Math.min(1, weak * factor));
    if (value < 0.08) return;
    const length = Math.max(8, Math.round(duration * (0.35 + 0.65 * Math.min(1, value))));
    const pause = Math.max(0, starts[index] - cursor);
    if (pattern.length > 0) pattern.push(pause);
    else if (pause > 0) pattern.push(0, pause);
    pattern.push(length);
    cursor = starts[index] + length;
  });
  if (pattern.length === 0) return null;
  try {
    return vibrate(pattern) === false ? null : end;
  } catch {
    return null;
  }
}

/**
 * The interface's own controls: buttons, tabs and dialogs the Classic screens have and the
 * 1996 screens did not. Places are top-left corners on the 640 by 480 screen (null: the
 * screen places it).
 *
 * @typedef {'tab' | 'button' | 'dialog'} ControlKind
 * @typedef {object} OwnControl
 * @property {string} id
 * @property {string[]} aliases other ids of the same control
 * @property {string} label
 * @property {string} [drawn] the label drawn when it differs
 * @property {ControlKind} kind
 * @property {string} screen
 * @property {[number, number] | null} at
 * @property {[number, number]} size
 * @property {string} [key]
 * @property {number} [ink] 1 red, 3 green
 * @property {string} [derivedFrom]
 * @property {number} [iconSpace]
 */

export const CONTROL_STATES = {
  tab: ['rest', 'hover', 'active'],
  button: ['rest', 'hover'],
  dialog: ['rest', 'top', 'bottom'],
};

/** The state to draw when the art lacks the one asked for. */
export const STATE_FALLBACKS = {
  hover: ['rest'],
  active: ['rest'],
  pressed: ['hover', 'rest'],
  top: ['rest'],
  bottom: ['rest'],
  rest: [],
};

/** @type {OwnControl[]} */
export const OWN_CONTROLS = [
  { id: 'tavern-feedback', aliases: [], label: 'feedback', kind: 'tab', screen: 'tavern', at: [94, 2], size: [92, 28], key: 'B', ink: 1 },
  { id: 'tavern-quests', aliases: [], label: 'quests', kind: 'tab', screen: 'tavern', at: [188, 2], size: [88, 28], key: 'Q' },
  { id: 'tavern-feats', aliases: [], label: 'feats', kind: 'tab', screen: 'tavern', at: [278, 2], size: [88, 28], key: 'F' },
  { id: 'tavern-tourney', aliases: [], label: 'tourney', kind: 'tab', screen: 'tavern', at: [368, 2], size: [88, 28], key: 'T', derivedFrom: 'tavern-quests' },
  { id: 'tavern-hall', aliases: [], label: 'hall', kind: 'button', screen: 'tavern', at: [234, 270], size: [64, 20], key: 'H' },
  { id: 'tavern-guild', aliases: [], label: 'guild', kind: 'button', screen: 'tavern', at: [304, 270], size: [64, 20], key: 'G', derivedFrom: 'tavern-hall' },
  { id: 'cm-skin', aliases: ['character-skin'], label: 'skin', kind: 'button', screen: 'charman', at: [559, 8], size: [64, 20], key: 'K' },
  { id: 'cm-look', aliases: ['character-look'], label: 'look', kind: 'button', screen: 'charman', at: [559, 30], size: [64, 20], key: 'A' },
  { id: 'cm-quests', aliases: ['character-quests'], label: 'quests', kind: 'button', screen: 'charman', at: [559, 52], size: [64, 20], key: 'Q' },
  { id: 'cm-feats', aliases: ['character-feats'], label: 'feats', kind: 'button', screen: 'charman', at: [559, 74], size: [64, 20], key: 'F' },
  { id: 'cm-loadouts', aliases: ['character-loadouts'], label: 'loadouts', kind: 'button', screen: 'charman', at: [248, 218], size: [128, 20], key: 'L' },
  { id: 'cm-reset-research', aliases: ['character-reset-research'], label: 'reset research', kind: 'button', screen: 'charman', at: [440, 218], size: [128, 20], key: 'R' },
  { id: 'cm-reset-stats', aliases: [], label: 'reset stats', kind: 'button', screen: 'charman', at: [412, 193], size: [128, 20], key: 'T', derivedFrom: 'cm-reset-research' },
  { id: 'feats-earned', aliases: [], label: 'earned', kind: 'tab', screen: 'feats', at: [36, 66], size: [88, 26] },
  { id: 'feats-next', aliases: [], label: 'next', kind: 'tab', screen: 'feats', at: [128, 66], size: [88, 26] },
  { id: 'feats-all', aliases: [], label: 'all', kind: 'tab', screen: 'feats', at: [220, 66], size: [88, 26] },
  { id: 'quests-quests', aliases: [], label: 'quests', kind: 'tab', screen: 'quests', at: [36, 66], size: [88, 26] },
  { id: 'quests-ranks', aliases: [], label: 'ranks', kind: 'tab', screen: 'quests', at: [128, 66], size: [88, 26] },
  { id: 'quests-board', aliases: [], label: 'board', kind: 'tab', screen: 'quests', at: [220, 66], size: [88, 26] },
  { id: 'confirm-reset', aliases: ['confirm-reset-research'], label: 'reset research / cancel', kind: 'dialog', screen: 'charman', at: [208, 190], size: [224, 100] },
  { id: 'confirm-spend', aliases: ['confirm-spend-points'], label: 'spend points / cancel', kind: 'dialog', screen: 'charman', at: [208, 190], size: [224, 100] },
  { id: 'results-back', aliases: [], label: 'back to the tavern', drawn: 'to the tavern', kind: 'button', screen: 'results', at: [22, 450], size: [128, 20] },
  { id: 'results-stay', aliases: [], label: 'your stay', kind: 'button', screen: 'results', at: [490, 450], size: [128, 20] },
  { id: 'results-share', aliases: [], label: 'share results', kind: 'button', screen: 'results', at: [488, 21], size: [128, 20], derivedFrom: 'results-stay', iconSpace: 16 },
  { id: 'window-close', aliases: [], label: 'close', kind: 'button', screen: 'windows', at: [554, 434], size: [64, 20] },
  { id: 'return-study', aliases: [], label: 'return to study', kind: 'button', screen: 'credits', at: [256, 438], size: [128, 20] },
  { id: 'return-tavern', aliases: [], label: 'return to tavern', kind: 'button', screen: 'credits-tavern', at: [256, 438], size: [128, 20], derivedFrom: 'return-study' },
  { id: 'loadouts-load', aliases: [], label: 'load', kind: 'button', screen: 'loadouts', at: null, size: [64, 20] },
  { id: 'loadouts-save', aliases: [], label: 'save', kind: 'button', screen: 'loadouts', at: null, size: [64, 20], ink: 3 },
  { id: 'loadouts-rename', aliases: [], label: 'rename', kind: 'button', screen: 'loadouts', at: null, size: [64, 20] },
  { id: 'loadouts-delete', aliases: [], label: 'delete', kind: 'button', screen: 'loadouts', at: null, size: [64, 20], ink: 1 },
  { id: 'loadouts-clear-all', aliases: [], label: 'clear all', kind: 'button', screen: 'loadouts', at: null, size: [64, 20] },
  { id: 'loadouts-close', aliases: [], label: 'close', kind: 'button', screen: 'loadouts', at: null, size: [64, 20] },
];

/** Every id (aliases too) to its control. */
export const CONTROLS_BY_ID = new Map(OWN_CONTROLS.flatMap((control) => [control.id, ...control.aliases].map((id) => [id, control])));

/** What the pack reader checks a control of the art against: its states and size. */
export const KNOWN_CONTROLS = Object.fromEntries([...CONTROLS_BY_ID].map(([id, control]) => [id, { states: CONTROL_STATES[control.kind], size: control.size }]));

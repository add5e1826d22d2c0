/**
 * The getting-started guide: twelve steps, each with its texts, the keys it teaches and one
 * picture or clip for each look. The media live on the live site under "/getting-started/media/".
 * @typedef {{ file: string, caption: string, clip?: boolean }} Picture
 * @typedef {{ id: string, title: string, texts: readonly string[], keys?: readonly (readonly [readonly string[], string])[],
 *   modern: Picture, classic: Picture }} Step
 */

export const MEDIA = '/getting-started/media/';

/** @type {readonly Step[]} */
export const GUIDE_STEPS = Object.freeze([
  {
    id: 'interface',
    title: 'Choose how the game looks',
    texts: [
      'The sign-in screen offers three interfaces: **Modern**, **Classic** (the 640 by 480 screens of the original) and **Hybrid**, '
        + 'which keeps Classic\'s menus and plays the arena in Modern.',
      'Use the switch at the top of this page to see every step in the look you chose.',
    ],
    keys: [[['F10'], 'switches between Modern and your other choice at any time']],
    modern: { file: 'interface-modern.webp', caption: 'The Modern sign-in screen with the interface choice.' },
    classic: { file: 'interface-classic.webp', caption: 'The Classic title screen.' },
  },
  {
    id: 'fullscreen',
    title: 'Fill the screen',
    texts: ['The game plays best with the whole screen. Fullscreen stays on between matches until you leave it.'],
    keys: [[['F11'], 'fills the screen and leaves it'], [['Esc'], 'held for a second, leaves fullscreen']],
    modern: { file: 'fullscreen-modern.mp4', caption: 'Going fullscreen and back.', clip: true },
    classic: { file: 'fullscreen-classic.mp4', caption: 'The Classic screens in fullscreen.', clip: true },
  },
  {
    id: 'arenas',
    title: 'Pick an arena',
    texts: [
      'After sign-in, make a character or pick one, then go to the **tavern**. It lists the arenas with the matches running in them '
        + 'and how many wizards are on each team.',
      'Choose a match that runs now to be in the fight at once.',
    ],
    modern: { file: 'arenas-modern.webp', caption: 'The tavern\'s list of arenas.' },
    classic: { file: 'arenas-classic.webp', caption: 'The Classic tavern.' },
  },
  {
    id: 'arena',
    title: 'Your first minutes in the arena',
    texts: [
      'You start at your team\'s **shrine**. Stay near it while it is attacked, bring the enemies\' shrines down with your team, '
        + 'and claim the **mana pools** on the way.',
      'When you fall, press **Use** to rise in **Valhalla**, then walk into its teleporter to return.',
    ],
    modern: { file: 'arena-modern.webp', caption: 'A shrine, its meter and the team around it.' },
    classic: { file: 'arena-classic.webp', caption: 'The same moment with the Classic heads-up display.' },
  },
  {
    id: 'controls',
    title: 'Move and cast',
    texts: [
      'Click the arena to give it the mouse; the mouse then turns you and looks up and down.',
      'The Classic key layout is there too, with the arrow keys, Q and W to step and A to jump.',
    ],
    keys: [
      [['W', 'A', 'S', 'D'], 'move forward and back and step aside'],
      [['Space'], 'jumps'],
      [['Left click'], 'casts the readied spell'],
      [['1', '-', '='], 'ready the spells on the bar: 1 to 0, then - and ='],
    ],
    modern: { file: 'controls-modern.mp4', caption: 'Moving, readying and casting.', clip: true },
    classic: { file: 'controls-classic.mp4', caption: 'The Classic keys in play.', clip: true },
  },
  {
    id: 'settings',
    title: 'Settings',
    texts: ['Sound, music, the view and your keys are all in **Config**. Changes apply at once and are kept on this computer.'],
    keys: [[['F1'], 'opens Config']],
    modern: { file: 'settings-modern.webp', caption: 'Config in the Modern interface.' },
    classic: { file: 'settings-classic.webp', caption: 'The Classic settings pages.' },
  },
  {
    id: 'spells',
    title: 'Ready your spells',
    texts: [
      'Between matches, open the **spellbook**: study the lists your level allows and put spells on the bar. '
        + 'The bar holds 14, the last two being the Memory slots.',
      'In the arena, the character sheet lets you change the bar without leaving.',
    ],
    keys: [[['K'], 'opens the character sheet']],
    modern: { file: 'spells-modern.webp', caption: 'The spellbook and the spell bar.' },
    classic: { file: 'spells-classic.webp', caption: 'Readying spells on the Classic screens.' },
  },
  {
    id: 'chat',
    title: 'Talk to your team',
    texts: ['Chat reaches your team, the whole match or the tavern; the tabs choose which.'],
    keys: [[['Enter'], 'opens the chat line'], [['`'], 'goes to the next chat tab']],
    modern: { file: 'chat-modern.webp', caption: 'The chat box and its tabs.' },
    classic: { file: 'chat-classic.webp', caption: 'Chat on the Classic screens.' },
  },
  {
    id: 'leave',
    title: 'Leave a match',
    texts: ['Leave from the arena menu behind the ⚙ button, or with the key. Your experience from the match is kept.'],
    keys: [[['L'], 'leaves the arena']],
    modern: { file: 'leave-modern.webp', caption: 'The arena menu with Leave arena.' },
    classic: { file: 'leave-classic.webp', caption: 'Leaving from the Classic arena.' },
  },
  {
    id: 'discord',
    title: 'Voice chat on Discord',
    texts: ['The **Voice** button takes you to your team\'s voice channel on Discord; a mark beside a name shows who is speaking.'],
    modern: { file: 'discord-modern.webp', caption: 'The Voice button and the voice marks.' },
    classic: { file: 'discord-classic.webp', caption: 'Voice marks in the Classic arena.' },
  },
  {
    id: 'devices',
    title: 'Gamepads and touch screens',
    texts: ['A gamepad works as soon as you press one of its buttons, and on a touch screen the arena shows its own controls.'],
    modern: { file: 'devices-modern.webp', caption: 'Playing with a gamepad.' },
    classic: { file: 'devices-classic.webp', caption: 'The touch controls over the Classic arena.' },
  },
  {
    id: 'new-layout',
    title: 'Where things moved',
    texts: ['The interface, the theme and signing out are in the **Menu** at the top of every screen after sign-in.'],
    modern: { file: 'new-layout-modern.webp', caption: 'The top bar and its Menu.' },
    classic: { file: 'new-layout-classic.webp', caption: 'The Classic screens keep their own menus.' },
  },
]);

// The Classic arena HUD over a stand-in arena, for tests and benchmarks: a painted canvas
// placed where the HUD's view rectangle is, and a scripted match feeding the HUD. Not linked
// from the game.
import '../../classic-stage.css';
import '../../classic-fonts.css';
import '../classic-hud.css';
import { gameFiles } from '../../../gamefiles/index.js';
import { ClassicArt } from '../../art/classic-art.js';
import { ClassicKit } from '../../kit/classic-kit.js';
import { ClassicArenaHud } from '../classic-arena-hud.js';
import { DemoMatch } from './demo-match.js';

const query = new URLSearchParams(location.search);
if (query.get('hd') !== '1') globalThis.cvClassicArtOff = true;
const grid = query.has('grid') ? Number(query.get('grid')) : null;

const art = new ClassicArt();
const kit = await ClassicKit.load(gameFiles, { art });
const match = new DemoMatch({ grid, plan: query.get('plan') === '1', freeForAll: query.get('ffa') === '1', players: Number(query.get('players') ?? 12) });

const arena = document.createElement('canvas');
arena.className = 'arena-stand-in';
Object.assign(arena.style, { position: 'fixed', left: '0', top: '0' });
const chatInput = document.createElement('input');
chatInput.id = 'chat-input';
document.body.append(arena, chatInput);

const hud = new ClassicArenaHud({
  kit, facts: match.facts(gameFiles), actions: match.actions(), wide: () => query.get('wide') === '1', parent: document.body, chatInput,
});

/** The stand-in 3D view: a gradient with a moving bar, under the HUD's view rectangle. */
function paintArena(time = 0) {
  const box = hud.viewportClient();
  Object.assign(arena.style, { left: `${box.left}px`, top: `${box.top}px`, width: `${box.width}px`, height: `${box.height}px` });
  arena.width = Math.round(box.width);
  arena.height = Math.round(box.height);
  const ctx = /** @type {CanvasRenderingContext2D} */ (arena.getContext('2d'));
  const sky = ctx.createLinearGradient(0, 0, 0, arena.height);
  sky.addColorStop(0, '#2a4a8a');
  sky.addColorStop(1, '#3a7a3a');
  ctx.fillStyle = sky;
  ctx.fillRect(0, 0, arena.width, arena.height);
  ctx.fillStyle = '#c0a060';
  ctx.fillRect((time / 10) % arena.width, arena.height * 0.6, 40, 40);
}
paintArena();
addEventListener('resize', () => paintArena());
match.start(hud);
globalThis.cvClassicHudDemo = { hud, kit, art, match, paintArena };
document.documentElement.dataset.demoReady = '1';

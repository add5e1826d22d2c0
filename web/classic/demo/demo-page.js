// The Classic demo stage, for tests: the generated art drawn at every layout and font style,
// HD on or off, through the recorder. Not linked from the game.
import '../classic-stage.css';
import '../classic-fonts.css';
import { gameFiles } from '../../gamefiles/index.js';
import { ClassicArt } from '../art/classic-art.js';
import { ClassicKit, TEXTURES } from '../kit/classic-kit.js';
import { classicFontStyle, setClassicFontStyle } from '../kit/font-style.js';
import { ClassicStage } from '../stage/classic-stage.js';
import { DemoScreen } from './demo-screen.js';

const query = new URLSearchParams(location.search);
const style = query.get('font');
if (style === 'original' || style === 'smooth' || style === 'readable') {
  if (classicFontStyle() !== style) setClassicFontStyle(style);
}
if (query.get('hd') === '0') globalThis.cvClassicArtOff = true;

const art = new ClassicArt();
const kit = await ClassicKit.load(gameFiles, { art });
const stage = new ClassicStage({ wide: () => query.get('wide') === '1', kit, cache: query.get('cache') !== '0' });
stage.mount(document.body);
await kit.preload(Object.values(TEXTURES));
stage.show(new DemoScreen(kit));
// For the tests and benchmarks that drive the demo.
globalThis.cvClassicDemo = { kit, art, stage, DemoScreen };
document.documentElement.dataset.demoReady = '1';
